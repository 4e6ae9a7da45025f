# The Linux program as an XScreenSaver hack: where `cmake --install` puts it, and the Debian
# package `cpack -G DEB` makes of it. XScreenSaver's daemon looks for hacks in
# PREFIX/libexec/xscreensaver, its settings tool for their descriptions in
# PREFIX/share/xscreensaver/config, and man finds hacks in section 6.
include(GNUInstallDirs)

set(TAVIK_HACK_DIR ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
set(TAVIK_HACK_CONFIG_DIR ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
set(TAVIK_MAN_DIR ${CMAKE_INSTALL_MANDIR}/man6)

# Debian wants manual pages compressed, and compressed the same on every build (-n: no name
# or time stamp inside).
configure_file(${PROJECT_SOURCE_DIR}/shell/linux/tavik.6x.in ${PROJECT_BINARY_DIR}/tavik.6x @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/tavik.6x.gz
  COMMAND gzip -9 -n -c tavik.6x > tavik.6x.gz
  DEPENDS ${PROJECT_BINARY_DIR}/tavik.6x
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  VERBATIM)
add_custom_target(tavik_man ALL DEPENDS ${PROJECT_BINARY_DIR}/tavik.6x.gz)

install(TARGETS tavik RUNTIME DESTINATION ${TAVIK_HACK_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/shell/x11/tavik.xml DESTINATION ${TAVIK_HACK_CONFIG_DIR})
install(FILES ${PROJECT_BINARY_DIR}/tavik.6x.gz DESTINATION ${TAVIK_MAN_DIR})
# Idle daemons (swayidle, hypridle, KDE's) run the program by name: a link on the PATH, relative
# so that it holds wherever the tree is unpacked.
file(RELATIVE_PATH tavik_hack_from_bin /${CMAKE_INSTALL_BINDIR} /${TAVIK_HACK_DIR}/tavik)
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK ${tavik_hack_from_bin}
       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tavik\" SYMBOLIC)")

# Starting when the session is idle, at login: an XDG autostart entry to copy into
# ~/.config/autostart, and a systemd user unit to enable; neither runs until the user says so.
# Both name the program on the PATH by its installed path, known only as it is installed.
set(TAVIK_AUTOSTART_DIR ${CMAKE_INSTALL_DATADIR}/tavik)
set(TAVIK_USER_UNIT_DIR lib/systemd/user)
install(CODE "
  set(TAVIK_PATH \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tavik\")
  foreach(file tavik-idle.desktop tavik-idle.service)
    configure_file(${PROJECT_SOURCE_DIR}/shell/session/\${file}.in
                   ${PROJECT_BINARY_DIR}/session/\${file} @ONLY)
  endforeach()")
install(FILES ${PROJECT_BINARY_DIR}/session/tavik-idle.desktop DESTINATION ${TAVIK_AUTOSTART_DIR})
install(FILES ${PROJECT_BINARY_DIR}/session/tavik-idle.service DESTINATION ${TAVIK_USER_UNIT_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavik)
set(CPACK_PACKAGE_VENDOR Tavik)
set(CPACK_PACKAGE_CONTACT "Tavik developers <tavik@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen saver: a bicycle rides on a scrolling landscape line")
set(CPACK_PACKAGE_DESCRIPTION
    "A white landscape line scrolls to the left across a black screen while a little silver\n"
    "bicycle rides on it at the centre. The picture is the same, pixel for pixel, as the\n"
    "Windows screen saver of the same name draws. Tavik runs on its own (tavik /s) on Wayland\n"
    "and X11, started by an idle daemon such as swayidle or by itself when the session is\n"
    "idle (tavik --idle, GNOME included), and as a display hack of XScreenSaver.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
# The libraries the program links, by the packages that hold them, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS xscreensaver)
include(CPack)
