# SPDX-FileCopyrightText: 2027 Velmora maintainers
#
# SPDX-License-Identifier: MIT

# Writes the package's copyright file in Debian's machine-readable format:
# packaging/copyright.in, the paragraphs of .reuse/dep5, then each licence they
# name with its full text from LICENSES/ (the texts the whole tree's licence
# notices refer to). SPDX's names are used, and Debian's name only where
# Debian's common ones differ.
#   cmake -DSOURCE=... -DOUT=... -P cmake/DebianCopyright.cmake
file(READ ${SOURCE}/packaging/copyright.in text)
# The files that cannot carry a notice of their own (pictures, test data) are
# listed in the tree's .reuse/dep5: its paragraphs after the header.
file(READ ${SOURCE}/.reuse/dep5 dep5)
string(FIND "${dep5}" "\n\nFiles:" start)
string(SUBSTRING "${dep5}" ${start} -1 dep5)
string(APPEND text "${dep5}")
# Debian's names where they differ from SPDX's, and the file each one is.
set(licences "MIT=MIT" "CC-BY-SA-4.0=CC-BY-SA-4.0" "LicenseRef-PublicDomain=LicenseRef-PublicDomain"
             "IJG=IJG" "BSD-3-Clause=BSD-3-Clause")
foreach(pair IN LISTS licences)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 spdx)
  file(READ ${SOURCE}/LICENSES/${spdx}.txt body)
  if(name STREQUAL "MIT")
    # The licence itself, without the template's copyright line.
    string(FIND "${body}" "Permission is hereby granted" start)
    string(SUBSTRING "${body}" ${start} -1 body)
  endif()
  string(STRIP "${body}" body)
  # Each line indented by one space, and an empty one written as " .".
  string(REPLACE "\n" "\n " body " ${body}")
  string(REGEX REPLACE "\n \n" "\n .\n" body "${body}")
  string(REGEX REPLACE "\n \n" "\n .\n" body "${body}")
  string(APPEND text "\nLicense: ${name}\n${body}\n")
endforeach()
file(WRITE ${OUT} "${text}")
