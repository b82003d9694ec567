# cmake -DOBJDUMP=<objdump> -DPROGRAMS=<a.exe;b.exe> -P check_imports.cmake
# Fails when a program imports a DLL that Windows itself does not ship, such
# as the MinGW runtime (libstdc++-6.dll, libgcc_s_seh-1.dll,
# libwinpthread-1.dll): the programs must run from a bare folder.
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)
set(system_dlls
  advapi32.dll comctl32.dll comdlg32.dll dwmapi.dll gdi32.dll kernel32.dll msvcrt.dll
  ole32.dll oleacc.dll oleaut32.dll shcore.dll shell32.dll user32.dll uxtheme.dll version.dll)
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${program} failed")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
  if(NOT lines)
    message(FATAL_ERROR "${program}: no imports found; is it a PE program?")
  endif()
  set(names "")
  foreach(line IN LISTS lines)
    string(REPLACE "DLL Name: " "" name "${line}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" lower)
    if(NOT lower IN_LIST system_dlls)
      message(FATAL_ERROR "${program} imports ${name}, which Windows does not ship")
    endif()
    list(APPEND names ${name})
  endforeach()
  message(STATUS "${program}: ${names}")
endforeach()
