# Deployment settings compiled into a generated header. Override with -D at configure time.
set(SOZ_BANNER_AD_UNIT "house-banner" CACHE STRING "Banner ad unit identifier")
set(SOZ_INTERSTITIAL_AD_UNIT "house-interstitial" CACHE STRING "Interstitial ad unit identifier")
set(SOZ_REWARDED_AD_UNIT "house-rewarded" CACHE STRING "Rewarded ad unit identifier")
set(SOZ_STORE_URL "https://play.google.com/store/apps/details?id=kg.soz.game" CACHE STRING "The app's store page")
set(SOZ_PROFILE_URL "https://www.instagram.com/soz.game" CACHE STRING "The maker's Instagram profile")

configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/build_settings.h @ONLY)
add_library(soz_build_settings INTERFACE)
target_include_directories(soz_build_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
