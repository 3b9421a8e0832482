cmake_minimum_required(VERSION 3.22)

# Refuses an #include of one of our headers that points against the layers:
#   cmake -DSOURCE_DIR=<src> -DSTAMP=<file> -P check_layers.cmake
# A source may include headers of its own folder and of the folders its layer builds on; the
# table is the one place that says which. Writes STAMP when every include is allowed.

# layer | the layers it may include
set(layers
  "framework|"
  "sys|"
  "vst2|"
  "config|framework"
  "dsp|framework"
  "presets|framework dsp sys"
  "midi|framework config sys vst2 dsp"
  "gui|sys"
  "editor|framework config sys dsp presets midi gui"
  "host|framework config sys vst2 dsp presets midi gui editor"
)

set(known "")
foreach(entry IN LISTS layers)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 layer)
  list(LENGTH parts n)
  set(allowed "")
  if(n GREATER 1)
    list(GET parts 1 allowed)
    string(REPLACE " " ";" allowed "${allowed}")
  endif()
  set(allowed_${layer} ${layer} ${allowed})
  list(APPEND known ${layer})
endforeach()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults "")
foreach(source IN LISTS sources)
  # The folder right under src/ is the layer; gui/win32 and gui/x11 belong to gui.
  string(REGEX MATCH "^[^/]+" layer "${source}")
  if(NOT layer IN_LIST known)
    string(APPEND faults "  ${source}: its folder \"${layer}\" is no known layer\n")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" header "${line}")
    if(NOT header MATCHES "/")
      string(APPEND faults "  ${source}: \"${header}\" must be included by its folder\n")
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" target "${header}")
    if(NOT target IN_LIST known)
      string(APPEND faults "  ${source}: \"${header}\" is outside the sources' layers\n")
    elseif(NOT target IN_LIST allowed_${layer})
      string(APPEND faults "  ${source}: ${layer} may not include ${target} (\"${header}\")\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the layers:\n${faults}")
endif()
file(WRITE ${STAMP} "ok\n")
