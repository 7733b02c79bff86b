# Precompiled headers for every C++ target of this project (not the ones of other projects
# built beside it, such as GoogleTest): framework/Precompiled.h, and GoogleTest's header for
# the test programs. Called once, at the end of the top-level list file, when all targets exist.
option(KA_PCH "Precompile the headers every file reads" ON)

function(ka_targets_in dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    ka_targets_in("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(ka_precompile_all)
  if(NOT KA_PCH)
    return()
  endif()
  ka_targets_in("${PROJECT_SOURCE_DIR}" targets)
  # One precompiled header per header set and build tree, reused by every other target: a
  # header of the Windows SDK, GDI+ and the standard library is 170-230 MB, and one per
  # target came to over 20 GB for the two MinGW trees, more than a build machine may have.
  # One target of a set compiles it (the framework, the test support library); the
  # definitions some targets add for themselves name test folders, which the headers never
  # read, so the one header stays valid for them.
  set(base_donor "")
  set(test_donor "")
  if(TARGET ka_framework)
    set(base_donor ka_framework)
  endif()
  if(TARGET ka_test_support)
    set(test_donor ka_test_support)
  endif()
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    string(FIND "${dir}/" "${PROJECT_SOURCE_DIR}/" at)
    if(NOT at EQUAL 0)
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
      continue()
    endif()
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(t STREQUAL "ka_test_support" OR "ka_test_support" IN_LIST libs)
      set(donor "${test_donor}")
      set(headers "${PROJECT_SOURCE_DIR}/framework/Precompiled.h" "<gtest/gtest.h>")
    else()
      set(donor "${base_donor}")
      set(headers "${PROJECT_SOURCE_DIR}/framework/Precompiled.h")
    endif()
    # Code generation options of a target's own (the Lottie player's SSE maths on i686)
    # make a header compiled without them unusable there: such a target compiles its own.
    get_target_property(own_options ${t} COMPILE_OPTIONS)
    if(donor STREQUAL "" OR t STREQUAL donor OR own_options)
      target_precompile_headers(${t} PRIVATE ${headers})
    else()
      target_precompile_headers(${t} REUSE_FROM ${donor})
    endif()
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # GCC forgets, through a precompiled header, that the C library's inline wmemcpy is
      # a system header's, and then reports its -O2 bounds false positives on every
      # std::wstring made from L"" (seen with GCC 12).
      target_compile_options(${t} PRIVATE -Wno-array-bounds -Wno-stringop-overread -Wno-stringop-overflow)
    endif()
  endforeach()
endfunction()
