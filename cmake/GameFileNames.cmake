# SPDX-FileCopyrightText: 2027 Velmora maintainers
#
# SPDX-License-Identifier: MIT

# The names of the game's files, built by the same rules the game builds them
# with: they are read from scenario/ScenarioFormat.h, so the build writes each
# file under the name the game will look for.
set(VELMORA_FORMAT_HEADER ${PROJECT_SOURCE_DIR}/scenario/ScenarioFormat.h)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${VELMORA_FORMAT_HEADER})

# out = the value of a constant of the header: a number or a quoted name.
function(velmora_format_constant out constant)
  file(READ ${VELMORA_FORMAT_HEADER} header)
  if(header MATCHES "constexpr [a-z:0-9_ *]+ ${constant} = \"?([^\";]*)\"?;")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "${VELMORA_FORMAT_HEADER} defines no ${constant}")
  endif()
endfunction()

# out = the name the rule (kBackgroundName ...) builds for number.
function(velmora_file_name out rule number)
  file(READ ${VELMORA_FORMAT_HEADER} header)
  if(NOT header MATCHES "NumberedFileName ${rule}{\"([^\"]*)\", ([0-9]+), \"([^\"]*)\"}")
    message(FATAL_ERROR "${VELMORA_FORMAT_HEADER} defines no name rule ${rule}")
  endif()
  set(prefix "${CMAKE_MATCH_1}")
  set(digits "${CMAKE_MATCH_2}")
  set(extension "${CMAKE_MATCH_3}")
  set(padded "${number}")
  string(LENGTH "${padded}" length)
  while(length LESS digits)
    string(PREPEND padded 0)
    math(EXPR length "${length} + 1")
  endwhile()
  set(${out} "${prefix}${padded}${extension}" PARENT_SCOPE)
endfunction()

# out = a file pattern matching every name of the rule.
function(velmora_file_pattern out rule)
  file(READ ${VELMORA_FORMAT_HEADER} header)
  if(NOT header MATCHES "NumberedFileName ${rule}{\"([^\"]*)\", [0-9]+, \"([^\"]*)\"}")
    message(FATAL_ERROR "${VELMORA_FORMAT_HEADER} defines no name rule ${rule}")
  endif()
  set(${out} "${CMAKE_MATCH_1}*${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()
