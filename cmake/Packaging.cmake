# Installation of the man pages, examples and systemd units, and the Debian package "tellaris".
include(GNUInstallDirs)
set(tellaris_docdir ${CMAKE_INSTALL_DATADIR}/doc/tellaris)

# Debian keeps man pages and changelogs gzipped; -n leaves the time out, so the package is reproducible.
function(tellaris_gzip source gz)
  get_filename_component(folder ${gz} DIRECTORY)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND gzip -9n -c ${source} > ${gz}
    DEPENDS ${source}
    VERBATIM)
endfunction()
set(man_pages tellaris.1 tellaris-cli.1 tellaris-sim.1)
set(man_gz)
foreach(page IN LISTS man_pages)
  set(gz ${CMAKE_BINARY_DIR}/man/${page}.gz)
  tellaris_gzip(${CMAKE_SOURCE_DIR}/man/${page} ${gz})
  list(APPEND man_gz ${gz})
endforeach()
# A native package: its Debian changelog is changelog.gz.
set(changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
tellaris_gzip(${CMAKE_SOURCE_DIR}/packaging/debian/changelog ${changelog_gz})
add_custom_target(man_pages ALL DEPENDS ${man_gz} ${changelog_gz})
install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES README.md packaging/debian/copyright ${changelog_gz} DESTINATION ${tellaris_docdir})
install(FILES examples/Tellaris.ini examples/Orvelle.ini DESTINATION ${tellaris_docdir}/examples)

install(FILES packaging/systemd/tellaris-cli@.service packaging/systemd/tellaris-cli@.timer
  packaging/systemd/tellaris-cli-late@.service packaging/systemd/tellaris-cli-late@.timer
  DESTINATION lib/systemd/system)
install(FILES packaging/debian/tellaris.sysusers DESTINATION lib/sysusers.d RENAME tellaris.conf)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tellaris)
set(CPACK_PACKAGE_VENDOR Tellaris)
set(CPACK_PACKAGE_CONTACT "Tellaris developers <developers@tellaris.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "collects count data from remote counting loggers over TCP/IP")
# Debian wants the long description in lines of at most 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tellaris calls a fleet of counting loggers several at a time, reads their
codes, clocks and memories, keeps their clocks in step, saves the counts as
DF and MA files, keeps a session log and mails analysis reports and data
files. It has an operator window (tellaris), a console program for unattended
nightly runs (tellaris-cli, with a systemd timer) and a simulated fleet of
loggers for trying it without hardware (tellaris-sim).")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The user of the nightly runs is made by systemd-sysusers from lib/sysusers.d/tellaris.conf.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "systemd | systemd-standalone-sysusers")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${CMAKE_SOURCE_DIR}/packaging/debian/postinst
  ${CMAKE_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
