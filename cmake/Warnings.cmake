# Warnings on for every target of ours; -Werror only where asked, so a newer compiler does not break builds.
option(PIXMORA_WERROR "Treat warnings as errors" OFF)

function(pixmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  if(PIXMORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
