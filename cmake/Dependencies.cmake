# The system libraries the modules link. Each becomes an imported target
# whether or not a module uses it yet, so modules just name them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Freetype REQUIRED)
find_package(CURL REQUIRED)
find_package(LibXml2 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(GLEW REQUIRED)
find_package(Boost REQUIRED)
pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(XMP REQUIRED IMPORTED_TARGET libxmp)
pkg_check_modules(OPENJP2 REQUIRED IMPORTED_TARGET libopenjp2)

# A fuzz build may instrument Lua as well, so that the targets that run
# scripts see the coverage of its parser and interpreter and not only of
# our binding: QM_FUZZ_LUA_SOURCE names the unpacked source package of the
# system's Lua (`apt-get source lua5.1`), whose library then takes the place
# of the system's. Our code still compiles against the system's headers, of
# the same version. Lua's own undefined behaviour (number conversions out of
# range) is left to it, as the system's library does.
set(QM_FUZZ_LUA_SOURCE "" CACHE PATH "Source of lua5.1 to instrument in a fuzz build")
if(QM_FUZZ AND QM_FUZZ_LUA_SOURCE)
  file(GLOB qm_lua_sources ${QM_FUZZ_LUA_SOURCE}/src/*.c)
  list(FILTER qm_lua_sources EXCLUDE REGEX "/(lua|luac|print)\\.c$")
  if(NOT qm_lua_sources)
    message(FATAL_ERROR "QM_FUZZ_LUA_SOURCE: no Lua sources in ${QM_FUZZ_LUA_SOURCE}/src")
  endif()
  add_library(qm_fuzz_lua STATIC ${qm_lua_sources})
  target_compile_definitions(qm_fuzz_lua PRIVATE LUA_USE_LINUX)
  target_compile_options(qm_fuzz_lua PRIVATE -w -fno-sanitize=undefined)
  target_link_libraries(qm_fuzz_lua PUBLIC m ${CMAKE_DL_LIBS})
  # Lua's sources share static names between files: each is compiled alone,
  # whatever the build's unity setting.
  set_target_properties(qm_fuzz_lua PROPERTIES UNITY_BUILD OFF)
  set_target_properties(PkgConfig::LUA51 PROPERTIES INTERFACE_LINK_LIBRARIES qm_fuzz_lua)
elseif(QM_FUZZ)
  message(STATUS "Lua is not instrumented (QM_FUZZ_LUA_SOURCE is empty): the script fuzzers see only our code")
endif()
