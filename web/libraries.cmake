# libraries.cmake -- what the browser edition's build links in place of the desktop's libraries
#
# The top-level CMakeLists.txt includes this instead of finding the desktop's
# libraries when the WebAssembly compiler builds the tree (tools/web.sh). It
# makes targets of the names the desktop's find modules make, so the game's
# libraries and the simulator link them unchanged:
#   PkgConfig::SDL     SDL 1.2's headers, the desktop's own; the surfaces,
#                      memory streams and clock the shared code calls, and
#                      SDL_image's PNG and JPEG readers, from web/
#                      (sdl_in_memory.cpp, picture_decoders.cpp with stb_image,
#                      whose code is compiled in stb_image_code.cpp)
#   OpenGL::GL         the compiler's OpenGL headers; its emulation of OpenGL
#                      1.1 over WebGL, with what that lacks from
#                      web/gl_emulation_gaps.cpp, is linked into the page alone
#   PNG::PNG           the simulator's PNG writer with stb_image_write
#                      (web/png_writer_stb.cpp, and the library's code in
#                      stb_image_write_code.cpp), in place of sim/png_writer.cpp
#   nlohmann_json::nlohmann_json, CLI11::CLI11   the header-only libraries
#   Threads::Threads   nothing: the build has no threads, and a ranking runs
#                      on the calling thread (sim/contest_run.cpp)
# Debian's headers come in through a folder of links in the build folder, one
# per library, so that no header of the machine's own C library can.

set(ZAMBRELLO_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${ZAMBRELLO_HOST_HEADERS})
foreach(folder SDL nlohmann CLI stb)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run tools/install_deps.sh")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${ZAMBRELLO_HOST_HEADERS}/${folder} SYMBOLIC)
endforeach()

# C++ exceptions: CLI11 reports a bad command line by throwing, the JSON
# library a damaged targets file, a thread that cannot start throws, and the
# simulator catches them all. The compiler's runtime catches them through
# JavaScript, at a cost to every call that may unwind, so the code that runs
# at every step of a race (the car, the track, the run's own loop), which
# neither throws nor catches, is built without them: a try added there
# fails the build instead of going unheard. A throw still passes through it.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
file(GLOB ZAMBRELLO_STEP_SOURCES vehicle/*.cpp track/*.cpp)
set_source_files_properties(${ZAMBRELLO_STEP_SOURCES} sim/script_run.cpp sim/wall_stops.cpp sim/wall_side.cpp
  PROPERTIES COMPILE_OPTIONS -fno-exceptions)

# WebAssembly's 128-bit SIMD (the probe's four samples at a time,
# track/probe_samples.cpp) and its float-to-integer conversions that
# saturate rather than trap, which spare every cast a range check. Every
# current browser and node has both.
add_compile_options(-msimd128 -mnontrapping-fptoint)
# The heading's cosine and sine (vehicle/heading_trig.cpp) keep their pairs
# of doubles in vectors of two; one lane at a time runs faster in V8 than
# its 128-bit instructions for them, with the same floats.
set_property(SOURCE vehicle/heading_trig.cpp APPEND PROPERTY COMPILE_OPTIONS -mno-simd128)

add_library(zambrello_web_sdl STATIC web/sdl_in_memory.cpp web/picture_decoders.cpp web/stb_image_code.cpp)
target_include_directories(zambrello_web_sdl SYSTEM PUBLIC ${ZAMBRELLO_HOST_HEADERS}/SDL ${ZAMBRELLO_HOST_HEADERS})
target_include_directories(zambrello_web_sdl PRIVATE ${CMAKE_SOURCE_DIR})
add_library(PkgConfig::SDL INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL INTERFACE zambrello_web_sdl)

add_library(OpenGL::GL INTERFACE IMPORTED)

add_library(zambrello_web_png STATIC web/png_writer_stb.cpp web/stb_image_write_code.cpp)
target_include_directories(zambrello_web_png PRIVATE ${CMAKE_SOURCE_DIR} ${ZAMBRELLO_HOST_HEADERS})
add_library(PNG::PNG INTERFACE IMPORTED)
target_link_libraries(PNG::PNG INTERFACE zambrello_web_png)

foreach(headerLibrary nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${headerLibrary} INTERFACE IMPORTED)
  target_include_directories(${headerLibrary} SYSTEM INTERFACE ${ZAMBRELLO_HOST_HEADERS})
endforeach()

add_library(Threads::Threads INTERFACE IMPORTED)
