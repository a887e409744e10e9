# The libraries of the browser build, built by scripts/web-deps.sh into PEBBLE_WEB_PREFIX, under
# the names the desktop build's pkg-config targets have, so the platform links them the same way.
# A name like -lSDL2_mixer would be taken by emcc for its own downloaded port: link files by path.
set(PEBBLE_WEB_PREFIX "" CACHE PATH "Where scripts/web-deps.sh installed the browser's libraries")
set(PEBBLE_NATIVE_BUILD "" CACHE PATH "A native build whose content and story tables the site takes")
if(NOT PEBBLE_WEB_PREFIX OR NOT PEBBLE_NATIVE_BUILD)
  message(FATAL_ERROR "the browser build needs -DPEBBLE_WEB_PREFIX=... and -DPEBBLE_NATIVE_BUILD=...")
endif()

# Threads: every object of the build shares memory with the workers.
add_compile_options(-pthread)
add_link_options(-pthread)
# The app reports bad input by throwing (a malformed script line, an undecodable file): the
# catching is on (libpng's setjmp rules out WebAssembly's own exceptions in the same functions).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(pebble_web_library name)
  set(files)
  foreach(lib ${ARGN})
    set(file ${PEBBLE_WEB_PREFIX}/lib/lib${lib}.a)
    if(NOT EXISTS ${file})
      message(FATAL_ERROR "${file} is missing: run scripts/web-deps.sh")
    endif()
    list(APPEND files ${file})
  endforeach()
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${PEBBLE_WEB_PREFIX}/include;${PEBBLE_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

pebble_web_library(PkgConfig::SDL2 SDL2_mixer SDL2_image SDL2_ttf harfbuzz freetype png16 z SDL2)
pebble_web_library(PkgConfig::SNDFILE sndfile mpg123 mp3lame)
pebble_web_library(PkgConfig::PHOTOS jpeg webp png16 z)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${PEBBLE_WEB_PREFIX}/include")
