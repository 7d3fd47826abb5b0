# One warning policy for every target of the project.
function(syllabeat_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  if(SYLLABEAT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
