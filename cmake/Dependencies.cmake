# Every third-party library of the stack, found the way that links correctly on
# Debian 12 (see the toolchain notes: Bullet and Recast have no usable CMake
# config, cpp-httplib needs its pkg-config defines or it crashes at run time).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
if(NOT TARGET recast::recast)
  add_library(recast::recast INTERFACE IMPORTED)
  target_link_libraries(recast::recast INTERFACE ${Detour_LIBRARY} ${DetourCrowd_LIBRARY}
                        ${DetourTileCache_LIBRARY} ${Recast_LIBRARY})
endif()

pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
find_package(SDL2 CONFIG REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(OpenAL REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(PostgreSQL REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(Boost 1.81 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
