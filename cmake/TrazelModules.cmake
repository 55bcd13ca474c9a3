# Module registry and the helper that builds one library per module folder.
#
# TRAZEL_TIERS lists every module folder (relative to src/) with its tier. A module may depend on
# any module of a lower tier and on the modules listed before it in its own tier, never on one
# listed after it or in a higher tier. Changing this table is a design decision: say why in the
# commit that does it.
set(TRAZEL_TIERS
  "platform/os:0"      "platform/kerlib:0"
  "platform/kyvexpe:1" "platform/ui:1"      "platform/gdi:1"  "core:1"
  "dispatch:1"         "dialogs:1"          "journal:1"       "geodra:1"
  "model:2"            "nc/data:2"          "panel/data:2"    "walk:2"         "chekra:2"
  "apertures:3"        "polygons/engine:3"
  "library:4" "nc:4" "analysis:4" "polygons:4" "display/raster:4" "display/input:4" "display:4" "designfile:4" "gerber:4" "script:4"
  "edit:5" "drc:5" "translators:5" "panel:5" "fixture:5" "reports:5" "aoi:5"
  "shell:6" "platform/ui/qt:6" "tessel:6" "agents:6" "main:6")

# Third-party libraries that may appear only in one platform folder.
set(TRAZEL_CONFINED_LIBS
  "Qt6::=platform/ui/qt"
  "polyclipping=platform/kyvexpe")

function(_trazel_tier_of path out_tier out_index)
  set(index 0)
  foreach(entry IN LISTS TRAZEL_TIERS)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 tier)
    if(name STREQUAL path)
      set(${out_tier} ${tier} PARENT_SCOPE)
      set(${out_index} ${index} PARENT_SCOPE)
      return()
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  message(FATAL_ERROR "Module '${path}' is not in the tier table (cmake/TrazelModules.cmake)")
endfunction()

# The library target of a module folder: trazel_<folder with '/' as '_'>; Geodra and Chekra keep
# the names of their deliverables.
function(trazel_module_target path out)
  if(path STREQUAL "geodra" OR path STREQUAL "chekra")
    set(${out} ${path} PARENT_SCOPE)
  else()
    string(REPLACE "/" "_" flat "${path}")
    set(${out} "trazel_${flat}" PARENT_SCOPE)
  endif()
endfunction()

function(_trazel_check_confined path libs)
  foreach(lib IN LISTS libs)
    foreach(rule IN LISTS TRAZEL_CONFINED_LIBS)
      string(REPLACE "=" ";" parts "${rule}")
      list(GET parts 0 prefix)
      list(GET parts 1 home)
      string(FIND "${lib}" "${prefix}" at)
      if(at EQUAL 0 AND NOT path STREQUAL home)
        message(FATAL_ERROR "Module '${path}' links '${lib}', which only '${home}' may use")
      endif()
    endforeach()
  endforeach()
endfunction()

# trazel_add_module(<folder> [SHARED] [SUBDIRS <sub>...] [DEPS <module folders>...] [LIBS <libs>...])
# Sources are the .cpp files of src/<folder>, src/<folder>/internal and each named subfolder.
function(trazel_add_module path)
  cmake_parse_arguments(M "SHARED" "" "SUBDIRS;DEPS;LIBS" ${ARGN})
  _trazel_tier_of("${path}" my_tier my_index)
  trazel_module_target("${path}" target)

  set(globs "${CMAKE_SOURCE_DIR}/src/${path}/*.cpp" "${CMAKE_SOURCE_DIR}/src/${path}/internal/*.cpp")
  foreach(sub IN LISTS M_SUBDIRS)
    list(APPEND globs "${CMAKE_SOURCE_DIR}/src/${path}/${sub}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  if(NOT sources)
    message(FATAL_ERROR "Module '${path}' has no sources")
  endif()

  if(M_SHARED)
    add_library(${target} SHARED ${sources})
  else()
    add_library(${target} STATIC ${sources})
  endif()
  string(REPLACE "/" "_" alias "${path}")
  add_library(trazel::${alias} ALIAS ${target})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wno-missing-field-initializers)

  foreach(dep IN LISTS M_DEPS)
    _trazel_tier_of("${dep}" dep_tier dep_index)
    if(dep_tier GREATER my_tier OR (dep_tier EQUAL my_tier AND dep_index GREATER_EQUAL my_index))
      message(FATAL_ERROR "Module '${path}' (tier ${my_tier}) may not depend on '${dep}' "
                          "(tier ${dep_tier}): a lower module declares a service, a higher one provides it")
    endif()
    trazel_module_target("${dep}" dep_target)
    target_link_libraries(${target} PUBLIC ${dep_target})
  endforeach()

  _trazel_check_confined("${path}" "${M_LIBS}")
  if(M_LIBS)
    target_link_libraries(${target} PUBLIC ${M_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY TRAZEL_MODULES "${path}")
endfunction()

# trazel_add_program(<name> SOURCES <files>... DEPS <module folders>...)
function(trazel_add_program name)
  cmake_parse_arguments(P "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wshadow)
  foreach(dep IN LISTS P_DEPS)
    trazel_module_target("${dep}" dep_target)
    target_link_libraries(${name} PRIVATE ${dep_target})
  endforeach()
  _trazel_check_confined("main" "${P_LIBS}")
  target_link_libraries(${name} PRIVATE ${P_LIBS})
endfunction()

# trazel_add_module_test(<folder> [SUBDIRS <sub>...] [DEPS <extra modules>...] [LIBS <libs>...])
# One test executable per module: tests/<folder>/*.cpp (and each named subfolder, mirroring the
# module's own) linked with the module alone.
function(trazel_add_module_test path)
  cmake_parse_arguments(T "" "" "SUBDIRS;DEPS;LIBS" ${ARGN})
  trazel_module_target("${path}" target)
  string(REPLACE "/" "_" flat "${path}")
  set(test_target "test_${flat}")
  set(globs "${CMAKE_SOURCE_DIR}/tests/${path}/*.cpp")
  foreach(sub IN LISTS T_SUBDIRS)
    list(APPEND globs "${CMAKE_SOURCE_DIR}/tests/${path}/${sub}/*.cpp")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  add_executable(${test_target} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/test_paths.cpp)
  target_compile_options(${test_target} PRIVATE -Wall -Wextra)
  target_include_directories(${test_target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  set(extra "")
  foreach(dep IN LISTS T_DEPS)
    trazel_module_target("${dep}" dep_target)
    list(APPEND extra ${dep_target})
  endforeach()
  target_link_libraries(${test_target} PRIVATE ${target} ${extra} ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${flat} COMMAND ${test_target})
  set_tests_properties(${flat} PROPERTIES ENVIRONMENT "TRAZEL_TEST_DATA_DIR=${CMAKE_SOURCE_DIR}/tests/data")
endfunction()
