if(VANTRELLA_SANITIZE)
  # Any report must end the process so that CTest sees a failure.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

if(VANTRELLA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VANTRELLA_FUZZ needs clang (g++ has no -fsanitize=fuzzer)")
  endif()
  # Coverage for everything the harnesses reach; only the harnesses get the fuzzer main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
