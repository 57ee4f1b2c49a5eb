# SPDX-FileCopyrightText: 2027 Velmora maintainers
#
# SPDX-License-Identifier: MIT

# Run twice by the install, first and last, when the environment sets
# VELMORA_INSTALL_MANIFEST (only `make install` does; tests and packages do not):
# `start` notes which of the install's folders exist already; `write` writes the
# manifest `make uninstall` reads (cmake/Uninstall.cmake): every file the install
# wrote, as a path under the prefix, then each folder it made, ending in /,
# deepest first. A second install into the same prefix keeps what the first one
# noted, so the folders that one made are still removed.
cmake_policy(VERSION 3.25)
set(velmora_manifest_name lib/games/velmora/install-manifest.txt)
if(velmora_manifest_step STREQUAL "name" OR NOT DEFINED ENV{VELMORA_INSTALL_MANIFEST})
  return()
endif()
set(velmora_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

if(velmora_manifest_step STREQUAL "start")
  set(velmora_known_dirs)
  set(velmora_existing_dirs)
  foreach(dir IN LISTS velmora_install_dirs)
    while(NOT dir STREQUAL "")
      list(APPEND velmora_known_dirs "${dir}")
      if(IS_DIRECTORY "${velmora_root}/${dir}")
        list(APPEND velmora_existing_dirs "${dir}")
      endif()
      get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
  endforeach()
  return()
endif()

set(manifest "${velmora_root}/${velmora_manifest_name}")
set(files "${velmora_manifest_name}")
set(dirs)
if(EXISTS "${manifest}")
  file(STRINGS "${manifest}" earlier)
  foreach(entry IN LISTS earlier)
    if(entry MATCHES "/$")
      list(APPEND dirs "${entry}")
    else()
      list(APPEND files "${entry}")
    endif()
  endforeach()
endif()
foreach(path IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  # CMake notes the files without DESTDIR.
  file(RELATIVE_PATH relative "${CMAKE_INSTALL_PREFIX}" "${path}")
  get_filename_component(dir "${relative}" DIRECTORY)
  # A folder not listed might have been there before: removing it could take
  # what is not ours.
  if(NOT dir IN_LIST velmora_known_dirs)
    message(FATAL_ERROR "${path}: its folder is not in VELMORA_INSTALL_DIRS (cmake/Install.cmake)")
  endif()
  list(APPEND files "${relative}")
  while(NOT dir STREQUAL "")
    if(NOT dir IN_LIST velmora_existing_dirs)
      list(APPEND dirs "${dir}/")
    endif()
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES files)
list(REMOVE_DUPLICATES dirs)
list(SORT files)
list(SORT dirs ORDER DESCENDING)
list(APPEND files ${dirs})
list(JOIN files "\n" text)
file(WRITE "${manifest}" "${text}\n")
message(STATUS "Manifest for make uninstall: ${manifest}")
