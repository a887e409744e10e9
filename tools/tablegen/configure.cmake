# The tables of content-src/ (the book's pages, the booth's stickers, the puzzles' pieces) and the
# image manifest are read while CMake configures: the counts they give are needed here already,
# for the ranges of the narrations and the clips, and the headers written from them are there for
# every target before any is built. pebble_tablegen is compiled for this with the C++ compiler
# directly, from the same sources as the library the tests link, and again only when one of them
# is newer than it. Editing a table or the manifest configures the build again.
set(PEBBLE_TABLEGEN_DIR ${CMAKE_SOURCE_DIR}/tools/tablegen)
set(PEBBLE_TABLEGEN_SOURCES
  ${PEBBLE_TABLEGEN_DIR}/text_table.cpp ${PEBBLE_TABLEGEN_DIR}/content_tables.cpp
  ${PEBBLE_TABLEGEN_DIR}/manifest_source.cpp ${PEBBLE_TABLEGEN_DIR}/table_headers.cpp
  ${PEBBLE_TABLEGEN_DIR}/number_words.cpp)
set(PEBBLE_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
# What the tool writes: tables/*.h for C++, tables/counts.cmake and tables/manifest.txt.
set(PEBBLE_TABLES_DIR ${PEBBLE_GENERATED_DIR}/tables)
set(PEBBLE_CONTENT_TABLES
  ${CMAKE_SOURCE_DIR}/content-src/book/pages.txt ${CMAKE_SOURCE_DIR}/content-src/booth/stickers.txt
  ${CMAKE_SOURCE_DIR}/content-src/puzzle/pieces.txt ${CMAKE_SOURCE_DIR}/content-src/art/manifest.txt)

set(tablegen ${CMAKE_BINARY_DIR}/tablegen/pebble_tablegen)
# It runs here, on the machine that builds: a cross build (the browser's) compiles it with the
# machine's own compiler, not the target's.
if(CMAKE_CROSSCOMPILING)
  find_program(PEBBLE_HOST_CXX NAMES c++ g++ clang++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
else()
  set(PEBBLE_HOST_CXX ${CMAKE_CXX_COMPILER})
endif()
file(GLOB tablegen_files ${PEBBLE_TABLEGEN_DIR}/*.cpp ${PEBBLE_TABLEGEN_DIR}/*.h)
set(tablegen_stale FALSE)
foreach(file IN LISTS tablegen_files)
  if(NOT EXISTS ${tablegen} OR ${file} IS_NEWER_THAN ${tablegen})
    set(tablegen_stale TRUE)
  endif()
endforeach()
if(tablegen_stale)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/tablegen)
  execute_process(
    COMMAND ${PEBBLE_HOST_CXX} -std=c++20 -O1 -I${CMAKE_SOURCE_DIR} ${PEBBLE_TABLEGEN_SOURCES}
            ${PEBBLE_TABLEGEN_DIR}/main.cpp -o ${tablegen}
    RESULT_VARIABLE tablegen_status ERROR_VARIABLE tablegen_errors)
  if(NOT tablegen_status EQUAL 0)
    file(REMOVE ${tablegen})
    message(FATAL_ERROR "pebble_tablegen does not compile:\n${tablegen_errors}")
  endif()
endif()

set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PEBBLE_CONTENT_TABLES} ${tablegen_files})
execute_process(
  COMMAND ${tablegen} --source ${CMAKE_SOURCE_DIR}/content-src --out ${PEBBLE_GENERATED_DIR}
  RESULT_VARIABLE tablegen_status ERROR_VARIABLE tablegen_errors)
if(NOT tablegen_status EQUAL 0)
  message(FATAL_ERROR "${tablegen_errors}")
endif()
# PEBBLE_PAGE_COUNT, PEBBLE_STICKER_COUNT, PEBBLE_PIECE_COUNT, PEBBLE_PUZZLE_COUNT, PEBBLE_PICTURE_COUNT,
# and each in words as PEBBLE_PAGE_COUNT_IN_WORDS and its like
include(${PEBBLE_TABLES_DIR}/counts.cmake)
