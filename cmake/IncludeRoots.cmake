# soz_include_root(TARGET SCOPE FOLDER): gives TARGET an include root that holds one folder of
# the sources and nothing else, a directory of the build tree with a link to FOLDER, so that
# `#include "FOLDER/..."` resolves and every other folder of the tree does not. A library
# publishes its own folder this way (SCOPE PUBLIC) and so only what its users may include.
function(soz_include_root target scope folder)
  set(root ${CMAKE_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()
