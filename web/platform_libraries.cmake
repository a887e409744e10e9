# The platform's libraries in the browser build. Libraries the desktop opens on demand (libheif,
# pocketsphinx, libmpv) cannot be opened in a browser; their headers still declare what the
# platform calls, and the opening fails as it does on a desktop without them.
target_link_libraries(pebble_platform PRIVATE PkgConfig::SDL2)
target_link_libraries(pebble_platform PUBLIC PkgConfig::SNDFILE PkgConfig::PHOTOS nlohmann_json::nlohmann_json)
set(ON_DEMAND ${PEBBLE_WEB_PREFIX}/include-on-demand)
target_include_directories(pebble_platform PRIVATE ${ON_DEMAND} ${ON_DEMAND}/pocketsphinx ${ON_DEMAND}/sphinxbase)
