// The plug-in's exported entry: the framework's only way into the simulation.
#include "simulation/framework/CImpServiceAdaptor.h"

extern "C" __attribute__((visibility("default"))) Tavrel::IServiceAdaptor* getInstance()
{
    return Tavrel::CImpServiceAdaptor::getInstance();
}
