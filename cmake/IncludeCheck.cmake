# The include check: every source and every header of the project compiles on its own.
#
# The dev and release builds compile each folder in batches (unity build), and a batch lets a
# source use what an earlier source of the same batch included: a missing include goes unseen there
# and breaks only a build that compiles the source alone. This check compiles each source of the
# project alone, the programme's and the test programmes', and each header alone (a small source that
# includes nothing but the header), with the target's own flags and its precompiled header, which
# every build of that target uses too. Only the parser runs (-fsyntax-only, through
# cmake/compile-syntax-only.sh, which leaves an empty object file as the build's stamp). The target
# zyn_include_check (not part of the build's default) compiles them all; the test command runs
# scripts/include-check.py as a test, which compiles those whose file or includes changed since the
# last whole check, beside the other tests at the lowest priority.
#
# A header that its own source includes first (X.cpp beginning with #include "dir/X.h") is compiled
# alone with that source and is not compiled a second time.

set(ZYN_SYNTAX_ONLY_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/compile-syntax-only.sh)

# All build-system targets of a folder and the folders below it.
function(_zyn_targets_below dir out)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _subdirs)
    _zyn_targets_below(${_sub} _more)
    list(APPEND _targets ${_more})
  endforeach()
  set(${out} ${_targets} PARENT_SCOPE)
endfunction()

# Whether source (absolute) begins its includes with header (a path relative to the source root).
function(_zyn_includes_first source header out)
  file(STRINGS ${source} _first REGEX "^[ \t]*#[ \t]*include" LIMIT_COUNT 1)
  set(_result FALSE)
  if(_first MATCHES "[\"<]([^\">]+)[\">]" AND CMAKE_MATCH_1 STREQUAL header)
    set(_result TRUE)
  endif()
  set(${out} ${_result} PARENT_SCOPE)
endfunction()

function(zyn_add_include_check)
  _zyn_targets_below(${CMAKE_SOURCE_DIR} _targets)
  set(_checks)
  set(_checked_headers)
  foreach(_target IN LISTS _targets)
    get_target_property(_type ${_target} TYPE)
    if(NOT _type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(_dir ${_target} SOURCE_DIR)
    get_target_property(_sources ${_target} SOURCES)
    set(_cpp)
    set(_headers)
    foreach(_s IN LISTS _sources)
      if(_s MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH _s BASE_DIRECTORY ${_dir} NORMALIZE OUTPUT_VARIABLE _abs)
      cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${_abs} NORMALIZE _ours)
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${_abs} NORMALIZE _generated)
      if(NOT _ours OR _generated)
        continue()
      endif()
      if(_abs MATCHES "\\.cpp$")
        list(APPEND _cpp ${_abs})
        # The header of the same name beside it, listed or not.
        string(REGEX REPLACE "\\.cpp$" ".h" _sibling ${_abs})
        if(EXISTS ${_sibling})
          list(APPEND _headers ${_sibling})
        endif()
      elseif(_abs MATCHES "\\.h$")
        list(APPEND _headers ${_abs})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES _headers)
    if(NOT _cpp AND NOT _headers)
      continue()
    endif()

    # Each header once, in the first target that owns it, unless its own source includes it first.
    set(_header_units)
    foreach(_h IN LISTS _headers)
      if(_h IN_LIST _checked_headers)
        continue()
      endif()
      list(APPEND _checked_headers ${_h})
      cmake_path(RELATIVE_PATH _h BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE _rel)
      string(REGEX REPLACE "\\.h$" ".cpp" _own ${_h})
      if(_own IN_LIST _cpp)
        _zyn_includes_first(${_own} ${_rel} _first)
        if(_first)
          continue()
        endif()
      endif()
      string(MAKE_C_IDENTIFIER ${_rel} _id)
      set(_unit ${CMAKE_BINARY_DIR}/include-check/${_id}.cpp)
      set(_text "#include \"${_rel}\"\n")
      if(EXISTS ${_unit})
        file(READ ${_unit} _old)
      else()
        set(_old "")
      endif()
      if(NOT _old STREQUAL _text)
        file(WRITE ${_unit} ${_text})
      endif()
      list(APPEND _header_units ${_unit})
    endforeach()

    set(_alone ${_header_units} ${_cpp})
    if(NOT _alone)
      continue()
    endif()
    set(_check ${_target}_alone)
    add_library(${_check} OBJECT EXCLUDE_FROM_ALL ${_alone})
    set_target_properties(${_check} PROPERTIES
      UNITY_BUILD OFF
      CXX_COMPILER_LAUNCHER ${ZYN_SYNTAX_ONLY_LAUNCHER}
      C_COMPILER_LAUNCHER ${ZYN_SYNTAX_ONLY_LAUNCHER})
    # The target's own flags, include folders and definitions, with those of what it links.
    target_include_directories(${_check} PRIVATE $<TARGET_PROPERTY:${_target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${_check} PRIVATE $<TARGET_PROPERTY:${_target},COMPILE_DEFINITIONS>)
    target_compile_options(${_check} PRIVATE $<TARGET_PROPERTY:${_target},COMPILE_OPTIONS>)
    get_target_property(_reuse ${_target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(_reuse)
      set_target_properties(${_check} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${_reuse})
    endif()
    # Generated headers (moc, resources, version data) exist once the target itself is built.
    add_dependencies(${_check} ${_target})
    list(APPEND _checks ${_check})
  endforeach()
  add_custom_target(zyn_include_check)
  add_dependencies(zyn_include_check ${_checks})
endfunction()
