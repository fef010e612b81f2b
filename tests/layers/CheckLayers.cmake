# Fails when a source file includes a header of a layer above its own. Run as
#   cmake -DSOURCE_DIR=<repository>/src -P CheckLayers.cmake
# Each rule: a folder under src/, and the folders its files may not include from.
# The tool-window launcher (app/ToolWindows.cpp) stands above every window by design: it is the one app file
# allowed to include them.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(upper "reader|notes|dictionary|dhammapada|about")
set(rules
    "notes=reader"
    "dictionary=reader"
    "dhammapada=reader"
    "about=reader"
    "app=${upper}"
    "scripture=app|${upper}"
    "platform=app|scripture|${upper}")
set(allowed "app/ToolWindows.cpp")

set(offences "")
foreach(rule IN LISTS rules)
    string(REPLACE "=" ";" parts "${rule}")
    list(GET parts 0 folder)
    list(GET parts 1 forbidden)
    file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(file IN LISTS files)
        if(file IN_LIST allowed)
            continue()
        endif()
        file(STRINGS "${SOURCE_DIR}/${file}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\./)*(${forbidden})/")
        foreach(hit IN LISTS hits)
            string(STRIP "${hit}" hit)
            list(APPEND offences "src/${file}: ${hit}")
        endforeach()
    endforeach()
endforeach()

if(offences)
    list(JOIN offences "\n  " text)
    message(FATAL_ERROR "Includes from a layer above:\n  ${text}")
endif()
message(STATUS "Layers hold: no file includes a header of a layer above its own")
