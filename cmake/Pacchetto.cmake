# What a release carries and how CPack packs it: on Linux a .deb that
# installs under /usr, on Windows a zip with one folder, the page included. The version comes
# from project() alone; the changelog's newest entry must name it too.

file(STRINGS ${PROJECT_SOURCE_DIR}/changelog testa LIMIT_COUNT 1)
if(NOT testa MATCHES "^travasio \\(([^)]+)\\) ")
  message(FATAL_ERROR "changelog: the first line is not a Debian changelog entry: ${testa}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "changelog: the newest entry is ${CMAKE_MATCH_1}, the project is ${PROJECT_VERSION}")
endif()

# The date of the release is the newest entry's, as its trailer gives it: the
# manual pages carry it, and SOURCE_DATE_EPOCH, which the Makefile takes from
# the same line, stamps the packages' members.
file(STRINGS ${PROJECT_SOURCE_DIR}/changelog firme REGEX "^ -- ")
list(GET firme 0 firma)
if(NOT firma MATCHES "  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "changelog: no date in the newest entry's trailer: ${firma}")
endif()
set(mesi Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND mesi ${CMAKE_MATCH_2} mese)
if(mese LESS 0)
  message(FATAL_ERROR "changelog: no month ${CMAKE_MATCH_2} in the newest entry's trailer")
endif()
math(EXPR mese "${mese} + 1")
string(LENGTH "${CMAKE_MATCH_1}" cifre)
set(giorno ${CMAKE_MATCH_1})
if(cifre EQUAL 1)
  set(giorno 0${giorno})
endif()
if(mese LESS 10)
  set(mese 0${mese})
endif()
set(TRAVASIO_DATA ${CMAKE_MATCH_3}-${mese}-${giorno})

set(CPACK_PACKAGE_NAME travasio)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the travasio authors")
set(CPACK_PACKAGE_CONTACT "the travasio authors <travasio@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console converter between decimal and binary, in Italian")
# The lines of the extended description stay short, as Debian wants them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "travasio converts non-negative whole numbers of up to 30 bits between\n"
  "decimal and binary notation. A numbered menu offers the two conversions;\n"
  "the user types a number and reads the result, pass after pass. Every text\n"
  "is in Italian. It reads standard input alone and writes its dialogue on\n"
  "standard output, and an error, if any, on standard error, so a script\n"
  "can pipe any number of requests through it, in constant memory.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The manual pages, English and Italian, with the version and the date.
configure_file(${PROJECT_SOURCE_DIR}/man/travasio.1 ${PROJECT_BINARY_DIR}/man/travasio.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/man/it/travasio.1 ${PROJECT_BINARY_DIR}/man/it/travasio.1 @ONLY)

if(WIN32)
  # Windows has no man: the zip carries the manual written for Windows, one
  # text in each language, in UTF-8 with a BOM, which every Notepad reads
  # right, and with the CRLF line ends that Notepad and `type` want.
  string(ASCII 239 187 191 bom)
  foreach(testo README.txt LEGGIMI.txt)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/${testo}.in ${PROJECT_BINARY_DIR}/${testo}.lf @ONLY)
    file(READ ${PROJECT_BINARY_DIR}/${testo}.lf contenuto)
    string(REPLACE "\n" "\r\n" contenuto "${contenuto}")
    file(WRITE ${PROJECT_BINARY_DIR}/${testo} "${bom}${contenuto}")
    install(FILES ${PROJECT_BINARY_DIR}/${testo} DESTINATION .)
  endforeach()
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE testo)
  string(REPLACE "\r\n" "\n" testo "${testo}")
  string(REPLACE "\n" "\r\n" testo "${testo}")
  file(WRITE ${PROJECT_BINARY_DIR}/LICENSE.txt "${testo}")
  install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)
  # The page, for a PC where the program may not start: the two texts send
  # the student to it, beside travasio.exe. make web builds it; the zip is
  # packed after it.
  set(TRAVASIO_PAGINA ${PROJECT_SOURCE_DIR}/build-wasm/travasio-${PROJECT_VERSION}.html CACHE FILEPATH
    "The page that the Windows zip carries, as make web builds it")
  install(FILES ${TRAVASIO_PAGINA} DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME travasio-${PROJECT_VERSION}-win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  # The manual pages, gzipped inside the package as Debian wants them, plain
  # for an install from source. The package's documentation goes in with them,
  # naming the release's files with the version (packaging/rpm.sh takes it
  # from here too).
  foreach(testo README LEGGIMI)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/${testo}.pacchetto ${PROJECT_BINARY_DIR}/${testo}.pacchetto @ONLY)
  endforeach()
  set(CPACK_CUSTOM_INSTALL_VARIABLES TRAVASIO_PACCHETTO=ON)
  install(CODE "
    set(sorgente \"${PROJECT_SOURCE_DIR}\")
    set(binari \"${PROJECT_BINARY_DIR}\")
    set(permessi PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    foreach(coppia \"man;man1\" \"man/it;it/man1\")
      list(GET coppia 0 da)
      list(GET coppia 1 a)
      set(pagina \${binari}/\${da}/travasio.1)
      if(TRAVASIO_PACCHETTO)
        execute_process(COMMAND gzip -9n -c \${pagina} OUTPUT_FILE \${pagina}.gz RESULT_VARIABLE esito)
        if(NOT esito EQUAL 0)
          message(FATAL_ERROR \"gzip \${pagina}: \${esito}\")
        endif()
        set(pagina \${pagina}.gz)
      endif()
      file(INSTALL \${pagina} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/man/\${a}\" \${permessi})
    endforeach()
    if(TRAVASIO_PACCHETTO)
      execute_process(COMMAND gzip -9n -c \${sorgente}/changelog OUTPUT_FILE \${binari}/changelog.gz
                      RESULT_VARIABLE esito)
      if(NOT esito EQUAL 0)
        message(FATAL_ERROR \"gzip changelog: \${esito}\")
      endif()
      file(INSTALL \${sorgente}/packaging/copyright \${binari}/changelog.gz
           DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/doc/travasio\" \${permessi})
      # The README of the installed package, not the tarball's, and its
      # Italian twin.
      file(INSTALL \${binari}/README.pacchetto
           DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/doc/travasio\" RENAME README \${permessi})
      file(INSTALL \${binari}/LEGGIMI.pacchetto
           DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/doc/travasio\" RENAME LEGGIMI \${permessi})
    endif()
  ")
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  if(CMAKE_CROSSCOMPILING)
    # dpkg-shlibdeps knows the libraries of this machine's own architecture
    # alone. A cross build links the same libraries as the native one, and
    # needs the same symbol versions of them, which package-test checks; so
    # its Depends are what dpkg-shlibdeps gives the native package.
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${TRAVASIO_DEB_ARCH})
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34)")
  else()
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  endif()
endif()

include(CPack)
