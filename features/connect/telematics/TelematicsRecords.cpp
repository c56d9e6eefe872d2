// The out-of-line destructors of the telematics records whose elements the managers take over.
#include "features/connect/telematics/TelematicsRecords.h"

namespace Tavrel {

CData_DealerInfo::~CData_DealerInfo() {}
CData_TBoxSvcNotification::~CData_TBoxSvcNotification() {}
CData_WeatherForecastInfo::~CData_WeatherForecastInfo() {}
CData_NewsItem::~CData_NewsItem() {}
CData_NewsImageInfo::~CData_NewsImageInfo() {}
CData_TBoxSMSInfo::~CData_TBoxSMSInfo() {}

} // namespace Tavrel
