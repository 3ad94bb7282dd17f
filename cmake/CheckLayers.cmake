# Fails when a folder of src/ includes a layer above its own. Run as a script:
#   cmake -DSOURCE_DIR=<src> -P CheckLayers.cmake
# The layers from the bottom: a folder may include its own layer and those before it in this list.
set(layers core platform startup report datafiles session console ui app)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers.cmake: SOURCE_DIR is not set")
endif()

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
set(violations)
foreach(layer IN LISTS layers)
  list(FIND layers ${layer} rank)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/.*" "\\1" included "${line}")
      list(FIND layers ${included} includedRank)
      if(includedRank GREATER rank)
        file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
        list(APPEND violations "${name} includes ${header}: ${layer} may not use ${included}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "A layer includes one above it (order: ${layers}):\n  ${text}")
endif()
