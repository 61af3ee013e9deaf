# Warnings are errors in the project's own code; Qt and the other libraries come in as system headers.
function(dovrel_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()
