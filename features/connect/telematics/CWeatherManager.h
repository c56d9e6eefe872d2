// CWeatherManager: the user's favourite cities and the latest weather of every city asked for.
#pragma once

#include "containers/Compare.h"
#include "containers/Map.h"
#include "features/connect/telematics/CAbstSvcBaseTBoxService.h"
#include "platform/framework/service/IEventListener.h"

namespace Tavrel {

class CWeatherManager : public Object, public IEventListener {
public:
    typedef Map<String, CData_WeatherInfo, tagStringCompare> MapWeather;

    CWeatherManager();
    virtual ~CWeatherManager();
    static CWeatherManager* createObject();

    // Listens on the proxy and, when the service is available, asks for the favourites.
    void initialize();
    void unInitialize();

    void requestFavoriteCityList();
    unsigned int getFavoriteCityCount() const { return m_aryFavoriteCity.getCount(); }
    // A copy of the code, empty past the count.
    String getFavoriteCityIDByIndex(unsigned int index) const;
    bool isFavoriteCity(const String& code) const;
    // The list changes only when the service answers success.
    void addFavoriteCity(const String& code);
    // The proxy moves the codes out: the caller's array is empty afterwards.
    void deleteFavoriteCity(Array<String>& codes);
    void refreshWeatherInfo(const String& code);
    // The stored record of the city, NULL before its first answer.
    CData_WeatherInfo* getWeatherInfo(const String& code) const;

    void setWeatherObserve(CData_WeatherObserve& target, const CData_WeatherObserve& source);
    void setAirQuality(CData_AirQuality& target, const CData_AirQuality& source);
    void setWeatherAlert(CData_WeatherAlert& target, const CData_WeatherAlert& source);
    // The source's entries move into the target.
    void setForecastInfo(CData_WeatherForecast& target, CData_WeatherForecast& source);

    virtual void onDispatchEvent(Object* sender, unsigned int eventId, Object* record) override;

    TAVREL_DECLARE_ALLOCATOR("CWeatherManager")

protected:
    void onRspRequestFavoriteCityList(CData_Rsp_requestFavoriteCityList* record);
    void onRspRefreshWeatherInfo(CData_Rsp_refreshWeatherInfo* record);

    Array<String> m_aryFavoriteCity;
    MapWeather m_mapWeather;
};

} // namespace Tavrel
