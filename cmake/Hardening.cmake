# The distribution's hardening flags (stack protector, _FORTIFY_SOURCE, format
# checks), as Debian builds its packages, from dpkg-buildflags where it exists.
# Optimisation and debug information stay with the build type; _FORTIFY_SOURCE
# needs optimisation, so a Debug build goes without. The sanitizer and fuzz
# builds go without too: the sanitizers check memory themselves.
option(VARNELL_DISTRO_HARDENING "Compile optimised builds with the distribution's hardening flags" ON)

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(VARNELL_DISTRO_HARDENING AND DPKG_BUILDFLAGS AND NOT VARNELL_BUILD_FUZZ
   AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  set(hardening_flags)
  foreach(kind CPPFLAGS CXXFLAGS)
    execute_process(COMMAND ${DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(NOT failed)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      # -g, -O2 and the source path mapping belong to the build type and folder.
      list(FILTER flags EXCLUDE REGEX "^-g|^-O|^-ffile-prefix-map|^-fdebug-prefix-map")
      list(APPEND hardening_flags ${flags})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES hardening_flags)
  foreach(flag IN LISTS hardening_flags)
    add_compile_options($<$<AND:$<COMPILE_LANGUAGE:CXX>,$<NOT:$<CONFIG:Debug>>>:${flag}>)
  endforeach()
  set(VARNELL_HARDENING_FLAGS ${hardening_flags})
  message(STATUS "Hardening flags (optimised builds): ${hardening_flags}")
endif()
