// The weather manager.
#include "features/connect/telematics/CWeatherManager.h"

#include "features/connect/telematics/TelematicsEvents.h"
#include "features/framework/CData_Sig_serviceAvailable.h"

namespace Tavrel {

// Keeps the favourite city codes and the latest weather for each city, both filled from service
// answers. The city list is requested when the service is or becomes available, and again after
// each confirmed add or delete, so it is never edited locally. Weather is fetched per city on
// request and stored in a map under its city code. Event 51 tells of a new city list and event 50
// carries the updated weather entry.
CWeatherManager::CWeatherManager() : Object(), IEventListener(), m_aryFavoriteCity(), m_mapWeather() {}

CWeatherManager::~CWeatherManager() {}

CWeatherManager* CWeatherManager::createObject()
{
    return new CWeatherManager();
}

void CWeatherManager::initialize()
{
    Pattern::addListener(CAbstSvcBaseTBoxService::getInstance(), this);
    // Listening starts before this check, so a service that becomes available later is noticed
    // through its event. One that is already up may send no such event, hence the direct request.
    if (TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, isAvailable())) {
        requestFavoriteCityList();
    }
}

void CWeatherManager::unInitialize()
{
    Pattern::removeListener(CAbstSvcBaseTBoxService::getInstance(), this);
}

void CWeatherManager::requestFavoriteCityList()
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, requestFavoriteCityList(0));
}

// Returns a copy, so the result outlives a reload of the list; an index without an entry gives a
// default String.
String CWeatherManager::getFavoriteCityIDByIndex(unsigned int index) const
{
    const String* code = m_aryFavoriteCity.getItem(index);
    return code != NULL ? *code : String();
}

// Compares with the last list received, so a city just added is not found until the reloaded list
// has arrived.
bool CWeatherManager::isFavoriteCity(const String& code) const
{
    for (unsigned int i = 0; i < m_aryFavoriteCity.getCount(); ++i) {
        if (*m_aryFavoriteCity.getItem(i) == code) {
            return true;
        }
    }
    return false;
}

// The local list stays unchanged; a positive answer, event 32, triggers the reload.
void CWeatherManager::addFavoriteCity(const String& code)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, addFavoriteCity(code, 0));
}

void CWeatherManager::deleteFavoriteCity(Array<String>& codes)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, deleteFavoriteCity(codes, 0));
}

void CWeatherManager::refreshWeatherInfo(const String& code)
{
    TAVREL_CALL_SERVICE(CAbstSvcBaseTBoxService, refreshWeatherInfo(code, 0));
}

// NULL means no weather has been stored for this code yet. Otherwise the pointer refers to the
// map's own entry, which later refreshes update in place.
CData_WeatherInfo* CWeatherManager::getWeatherInfo(const String& code) const
{
    return m_mapWeather.getValueByKey(code);
}

void CWeatherManager::setWeatherObserve(CData_WeatherObserve& target, const CData_WeatherObserve& source)
{
    target.m_strUpdateTime = source.m_strUpdateTime;
    target.m_iValue1 = source.m_iValue1;
    target.m_iValue2 = source.m_iValue2;
    target.m_iValue3 = source.m_iValue3;
    target.m_iValue4 = source.m_iValue4;
}

void CWeatherManager::setAirQuality(CData_AirQuality& target, const CData_AirQuality& source)
{
    target.m_strUpdateTime = source.m_strUpdateTime;
    target.m_iValue1 = source.m_iValue1;
    target.m_iValue2 = source.m_iValue2;
}

void CWeatherManager::setWeatherAlert(CData_WeatherAlert& target, const CData_WeatherAlert& source)
{
    target.m_strUpdateTime = source.m_strUpdateTime;
    // Without the clear, the alerts of earlier answers would pile up: two stored and three new
    // would make five instead of three.
    target.m_aryAlert.clear();
    target.m_aryAlert.addItems(source.m_aryAlert);
}

void CWeatherManager::setForecastInfo(CData_WeatherForecast& target, CData_WeatherForecast& source)
{
    target.m_strUpdateTime = source.m_strUpdateTime;
    // Emptied first for the same reason, so that the forecast holds the entries of the latest
    // answer alone.
    target.m_aryForecast.clear();
    target.m_aryForecast.addItems(source.m_aryForecast);
}

void CWeatherManager::onDispatchEvent(Object* sender, unsigned int eventId, Object* record)
{
    // The null check here serves all cases; the two handlers below use their record without
    // testing it.
    if (!Telematics::isServiceProxy(sender) || record == NULL) {
        return;
    }
    switch (eventId) {
    case EVENT_ID_SERVICE_AVAILABLE:
        if (static_cast<CData_Sig_serviceAvailable*>(record)->m_bAvailable) {
            requestFavoriteCityList();
        }
        break;
    case 30: onRspRequestFavoriteCityList(static_cast<CData_Rsp_requestFavoriteCityList*>(record)); break;
    case 31: onRspRefreshWeatherInfo(static_cast<CData_Rsp_refreshWeatherInfo*>(record)); break;
    case 32:
        // A refused change leaves the service's list as it was, so there is nothing to reload.
        if (static_cast<CData_Rsp_addFavoriteCity*>(record)->m_bResult) {
            requestFavoriteCityList();
        }
        break;
    case 33:
        if (static_cast<CData_Rsp_deleteFavoriteCity*>(record)->m_bResult) {
            requestFavoriteCityList();
        }
        break;
    default: break;
    }
}

void CWeatherManager::onRspRequestFavoriteCityList(CData_Rsp_requestFavoriteCityList* record)
{
    // The list is replaced as a whole, and event 51 is raised even if the codes are the same as
    // before.
    m_aryFavoriteCity.clear();
    m_aryFavoriteCity.addItems(record->m_aryCityCode);
    Telematics::raise(51, NULL);
}

void CWeatherManager::onRspRefreshWeatherInfo(CData_Rsp_refreshWeatherInfo* record)
{
    CData_WeatherInfo& in = record->m_info;
    CData_WeatherInfo* stored = m_mapWeather.getValueByKey(in.m_strCityCode);
    // The first answer for a city creates its entry and later ones reuse it, so each code has one
    // entry and its pointer stays the same.
    if (stored == NULL) {
        stored = new CData_WeatherInfo();
        if (stored == NULL) {
            return;
        }
        stored->m_strCityCode = in.m_strCityCode;
        // If the map cannot take the entry it is still owned here, so it is freed and no event is
        // raised.
        if (!m_mapWeather.addItem(in.m_strCityCode, stored)) {
            delete stored;
            return;
        }
    }
    setWeatherObserve(stored->m_observe, in.m_observe);
    setAirQuality(stored->m_airQuality, in.m_airQuality);
    setWeatherAlert(stored->m_alert, in.m_alert);
    setForecastInfo(stored->m_forecast1, in.m_forecast1);
    setForecastInfo(stored->m_forecast2, in.m_forecast2);
    // Listeners get the stored entry rather than the record's, after all five parts have been
    // updated.
    Telematics::raise(50, stored);
}

} // namespace Tavrel
