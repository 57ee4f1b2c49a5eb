# SPDX-FileCopyrightText: 2027 Velmora maintainers
#
# SPDX-License-Identifier: MIT

# Runs every benchmark program (PROGRAMS, separated by "|"), keeps each one's
# JSON results in OUT_DIR, then prints one short table of the figures that
# matter, beside their targets.
#
#   cmake -DPROGRAMS=a|b -DOUT_DIR=dir -P run_benchmarks.cmake

cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" programs "${PROGRAMS}")
file(MAKE_DIRECTORY "${OUT_DIR}")

# What each benchmark is held to: the counter (or "time", in milliseconds), and
# the bound it must not pass. Every such row also shows the figure over its
# bound.
set(target_BM_TextStep_Handler "time;1")
set(target_BM_TextStep_Shown "time;1")
set(target_BM_TextStep_LongLine_Shown "time;1")
set(target_BM_TextStep_Ampersands_Shown "time;1")
set(target_BM_BackgroundStep_Handler "ratio;1.1")
set(target_BM_BackgroundStep_Shown "ratio;1.1")
set(target_BM_BackgroundCharacterStep_Handler "ratio;1.25")
set(target_BM_BackgroundCharacterStep_Shown "ratio;1.25")
set(target_BM_BackgroundStep_Ahead "ratio;0.15")
set(target_BM_BackgroundCharacterStep_Ahead "ratio;0.20")
set(target_BM_StartToTitleMenu "ratio;1.15")
set(target_BM_StartToTitleMenu_Direct "ratio;1.15")
set(target_BM_PeakMemoryFullPlay "peak_MB;55")
set(target_BM_PeakMemoryLargeBackground "ratio;2")
set(target_BM_IdleCpu_Title "cpu_per_wall;0.03")
set(target_BM_IdleCpu_Scene "cpu_per_wall;0.03")
set(target_BM_IdleCpu_MusicOff "cpu_per_wall;0.005")
set(target_BM_Play_Demo "ratio;0.15")
set(target_BM_Play_801Scenes "ratio;0.15")

function(fixed out value)
  execute_process(COMMAND awk "BEGIN { printf \"%.2f\", ${value} }" OUTPUT_VARIABLE text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(pad out text width)
  string(LENGTH "${text}" length)
  while(length LESS width)
    string(APPEND text " ")
    math(EXPR length "${length} + 1")
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(rows "")
set(failed_programs "")
foreach(program ${programs})
  get_filename_component(name "${program}" NAME)
  message(STATUS "bench: ${name}")
  execute_process(
    COMMAND "${program}" --benchmark_out=${OUT_DIR}/${name}.json --benchmark_out_format=json
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    list(APPEND failed_programs ${name})
    continue()
  endif()
  file(READ "${OUT_DIR}/${name}.json" json)
  string(JSON count LENGTH "${json}" benchmarks)
  if(count EQUAL 0)
    continue()
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON bm GET "${json}" benchmarks ${i})
    string(JSON bm_name GET "${bm}" name)
    # Fixed iteration counts, minimum times and real time show in the name; the
    # table omits them.
    string(REGEX REPLACE "/(iterations:[0-9]+|min_time:[0-9.]+|real_time)" "" bm_name "${bm_name}")
    # ERROR_VARIABLE reads NOTFOUND when the lookup succeeded.
    string(JSON error ERROR_VARIABLE lookup GET "${bm}" error_message)
    if(lookup STREQUAL "NOTFOUND")
      list(APPEND rows "${bm_name}|${error}||FAILED")
      continue()
    endif()
    string(JSON real_time GET "${bm}" real_time)
    string(JSON unit GET "${bm}" time_unit)
    set(scale_ns 1e-6)
    set(scale_us 1e-3)
    set(scale_ms 1)
    set(scale_s 1000)
    # awk does the arithmetic; CMake's own has no fractions.
    execute_process(COMMAND awk "BEGIN { printf \"%.6f\", ${real_time} * ${scale_${unit}} }"
                    OUTPUT_VARIABLE ms)
    execute_process(
      COMMAND awk "BEGIN { t = ${ms}; if (t < 0.01) printf \"%.1f ns\", t * 1e6;
                   else if (t < 1) printf \"%.1f us\", t * 1e3; else printf \"%.2f ms\", t }"
      OUTPUT_VARIABLE figure)
    # A benchmark that times two sides reports each side; its own time is both.
    string(JSON value ERROR_VARIABLE lookup GET "${bm}" ratio)
    if(lookup STREQUAL "NOTFOUND")
      set(figure "")
    endif()
    foreach(counter ours_ms old_ms bare_ms game_ms window_ms decode_ms soundfont_ms ratio peak_MB
                    normal_MB final_MB cpu_per_wall)
      string(JSON value ERROR_VARIABLE lookup GET "${bm}" ${counter})
      if(lookup STREQUAL "NOTFOUND")
        if(counter STREQUAL "cpu_per_wall")
          execute_process(COMMAND awk "BEGIN { printf \"%.4f\", ${value} }"
                          OUTPUT_VARIABLE value_text)
        else()
          fixed(value_text ${value})
        endif()
        if(figure STREQUAL "")
          set(figure "${counter} ${value_text}")
        else()
          string(APPEND figure ", ${counter} ${value_text}")
        endif()
      endif()
    endforeach()
    set(goal "")
    set(verdict "")
    if(DEFINED target_${bm_name})
      list(GET target_${bm_name} 0 what)
      list(GET target_${bm_name} 1 bound)
      if(what STREQUAL "time")
        set(measured ${ms})
        set(goal "<= ${bound} ms")
      else()
        string(JSON measured GET "${bm}" ${what})
        set(goal "${what} <= ${bound}")
      endif()
      execute_process(COMMAND awk "BEGIN { printf \"%.2f\", ${measured} / ${bound} }"
                      OUTPUT_VARIABLE of_goal)
      execute_process(COMMAND awk "BEGIN { print (${measured} <= ${bound}) ? 1 : 0 }"
                      OUTPUT_VARIABLE within OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(within)
        set(verdict "met (${of_goal} of it)")
      else()
        set(verdict "MISSED (${of_goal} of it)")
      endif()
    endif()
    list(APPEND rows "${bm_name}|${figure}|${goal}|${verdict}")
  endforeach()
endforeach()

message("")
set(header "benchmark|figure|target|")
foreach(row "${header}" ${rows})
  string(REPLACE "|" ";" cells "${row}")
  list(GET cells 0 c0)
  list(GET cells 1 c1)
  list(GET cells 2 c2)
  list(GET cells 3 c3)
  pad(c0 "${c0}" 36)
  pad(c1 "${c1}" 64)
  pad(c2 "${c2}" 22)
  message("${c0} ${c1} ${c2} ${c3}")
endforeach()
if(failed_programs)
  message(FATAL_ERROR "bench: these programs failed: ${failed_programs}")
endif()
