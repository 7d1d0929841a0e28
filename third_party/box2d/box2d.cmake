# Box2D for the game: Debian's box2d 2.4.1 source package (fetched by scripts/deps.sh into
# build/box2d-src) built here with our patches (swept-pass.patch, solve-timers.patch), or the system
# library when the source is not there or a patch does not apply. Both give the same simulation; the patched one is faster.
#
# Defines wl_box2d_link, the target everything links for Box2D, and WL_BOX2D_PATCHED (ON when it is
# our build). An executable with the target property WL_SYSTEM_BOX2D set links the system library in
# its place (the headers are the same), to compare the two in one build: see bench/ and tests/.
set(WL_BOX2D_SOURCE_DIR "${CMAKE_SOURCE_DIR}/build/box2d-src/box2d-2.4.1" CACHE PATH
    "Box2D 2.4.1 source tree, as unpacked by apt-get source box2d")
option(WRECKLINE_BOX2D_SOURCE "Build Box2D from its source with our patches when the source is there" ON)

find_package(box2d QUIET)
# Applied in this order.
set(_wl_box2d_patches "${CMAKE_CURRENT_LIST_DIR}/swept-pass.patch" "${CMAKE_CURRENT_LIST_DIR}/solve-timers.patch")
set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_wl_box2d_patches})
set(WL_BOX2D_PATCHED OFF)
set(_wl_box2d_why "")

if(NOT WRECKLINE_BOX2D_SOURCE)
  set(_wl_box2d_why "WRECKLINE_BOX2D_SOURCE is off")
elseif(NOT EXISTS "${WL_BOX2D_SOURCE_DIR}/src/dynamics/b2_world.cpp")
  set(_wl_box2d_why "no source in ${WL_BOX2D_SOURCE_DIR} (scripts/deps.sh fetches it)")
else()
  find_program(WL_PATCH_PROGRAM patch)
  set(_dst "${CMAKE_BINARY_DIR}/box2d")
  set(_hash "")
  foreach(_p ${_wl_box2d_patches})
    file(SHA256 "${_p}" _h)
    string(APPEND _hash "${_h}")
  endforeach()
  string(SHA256 _hash "${_hash}")
  set(_stamp "")
  if(EXISTS "${_dst}/patched.stamp")
    file(READ "${_dst}/patched.stamp" _stamp)
  endif()
  if(NOT WL_PATCH_PROGRAM)
    set(_wl_box2d_why "no patch program")
  elseif(_stamp STREQUAL _hash)
    set(WL_BOX2D_PATCHED ON)
  else()
    # A fresh copy each time the patch changes, so the fetched tree stays as Debian ships it.
    file(REMOVE_RECURSE "${_dst}")
    file(COPY "${WL_BOX2D_SOURCE_DIR}/src" "${WL_BOX2D_SOURCE_DIR}/include" DESTINATION "${_dst}")
    set(_r 0)
    foreach(_p ${_wl_box2d_patches})
      if(_r EQUAL 0)
        execute_process(COMMAND "${WL_PATCH_PROGRAM}" -p1 --forward --batch -i "${_p}"
                        WORKING_DIRECTORY "${_dst}" RESULT_VARIABLE _r OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
        if(NOT _r EQUAL 0)
          get_filename_component(_name "${_p}" NAME)
          set(_wl_box2d_why "${_name} does not apply: ${_out}")
        endif()
      endif()
    endforeach()
    if(_r EQUAL 0)
      file(WRITE "${_dst}/patched.stamp" "${_hash}")
      set(WL_BOX2D_PATCHED ON)
    endif()
  endif()
endif()

add_library(wl_box2d_link INTERFACE)
if(WL_BOX2D_PATCHED)
  file(GLOB _wl_box2d_srcs CONFIGURE_DEPENDS "${_dst}/src/*/*.cpp")
  add_library(wl_box2d STATIC ${_wl_box2d_srcs})
  target_include_directories(wl_box2d SYSTEM PUBLIC "${_dst}/include" PRIVATE "${_dst}/src")
  # As upstream builds it.
  set_target_properties(wl_box2d PROPERTIES CXX_STANDARD 11 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF)
  if(TARGET box2d::box2d)
    target_link_libraries(wl_box2d_link INTERFACE
      "$<IF:$<BOOL:$<TARGET_PROPERTY:WL_SYSTEM_BOX2D>>,box2d::box2d,wl_box2d>")
  else()
    target_link_libraries(wl_box2d_link INTERFACE wl_box2d)
  endif()
  message(STATUS "Box2D: 2.4.1 from source with swept-pass.patch and solve-timers.patch")
else()
  if(NOT TARGET box2d::box2d)
    message(FATAL_ERROR "Box2D: ${_wl_box2d_why}, and no system library either (install libbox2d-dev)")
  endif()
  message(WARNING "Box2D: using the system library, ${_wl_box2d_why}. The game behaves the same; "
                  "its swept pass is slower with crowds (see third_party/box2d/README.md).")
  target_link_libraries(wl_box2d_link INTERFACE box2d::box2d)
endif()
