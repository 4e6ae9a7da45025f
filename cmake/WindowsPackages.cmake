# What Windows users install, made by the 64-bit build: a Windows Installer package of each
# build, Tavik-1.0-x64.msi and Tavik-1.0-x86.msi, and Tavik-1.0-windows.zip with both files for
# those who install by hand. The 32-bit file comes from the 32-bit build tree (TAVIK_WIN32_SCR);
# without it, only the x64 package is made. `cmake --build build/win64 --target package`. The
# tests find them in TAVIK_MSI_x64, TAVIK_MSI_x86 and TAVIK_WINDOWS_ZIP.
find_program(TAVIK_WIXL wixl)
find_program(TAVIK_MSIBUILD msibuild)
if(NOT TAVIK_WIXL OR NOT TAVIK_MSIBUILD)
  message(FATAL_ERROR "wixl and msibuild (Debian's wixl and msitools) make the Windows installers: "
                      "scripts/install-deps.sh installs them")
endif()

set(TAVIK_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
set(TAVIK_WXS ${PROJECT_SOURCE_DIR}/shell/Tavik.wxs)
set(TAVIK_ICO ${PROJECT_SOURCE_DIR}/shell/Tavik.ico)
# Windows Installer compares the first three fields of a version: the package replaces every
# build up to its own version, inclusive, which wixl can only say as "below the next one".
math(EXPR next_patch "${PROJECT_VERSION_PATCH} + 1")
set(next_version ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${next_patch})

# tavik_msi(ARCH SAVER [TARGET]): Tavik-VERSION-ARCH.msi (ARCH x64 or x86) installing SAVER, the
# file of TARGET when this build makes it. wixl finds the files it packs from the folder it runs
# in, so they are copied next to each other first. The Component table's condition and attributes,
# which wixl cannot write: the values that choose the saver are installed unless SETSAVER=0, and
# are permanent (16), beside their registry key path (4) and, on x64, the 64-bit bit (256).
function(tavik_msi arch saver)
  set(values_attributes 20)
  if(arch STREQUAL "x64")
    set(values_attributes 276)
  endif()
  set(saver_target ${ARGN})
  set(stage ${PROJECT_BINARY_DIR}/packages/${arch})
  set(msi ${PROJECT_BINARY_DIR}/Tavik-${TAVIK_PACKAGE_VERSION}-${arch}.msi)
  file(MAKE_DIRECTORY ${stage})
  add_custom_command(
    OUTPUT ${msi}
    COMMAND ${CMAKE_COMMAND} -E copy ${saver} ${stage}/Tavik.scr
    COMMAND ${CMAKE_COMMAND} -E copy ${TAVIK_ICO} ${stage}/Tavik.ico
    COMMAND ${TAVIK_WIXL} -a ${arch} -D Arch=${arch} -D Version=${PROJECT_VERSION}
            -D NextVersion=${next_version} -D PackageVersion=${TAVIK_PACKAGE_VERSION}
            -D Saver=Tavik.scr -D Icon=Tavik.ico -o ${msi} ${TAVIK_WXS}
    COMMAND ${TAVIK_MSIBUILD} ${msi}
            -q "UPDATE `Component` SET `Condition` = 'SETSAVER <> \"0\"', `Attributes` = ${values_attributes} WHERE `Component` = 'CurrentSaver'"
    DEPENDS ${saver} ${saver_target} ${TAVIK_WXS} ${TAVIK_ICO}
    WORKING_DIRECTORY ${stage}
    VERBATIM)
  set(tavik_packages ${tavik_packages} ${msi} PARENT_SCOPE)
  set(TAVIK_MSI_${arch} ${msi} PARENT_SCOPE)
endfunction()

set(tavik_packages)
tavik_msi(x64 $<TARGET_FILE:Tavik> Tavik)
if(TAVIK_WIN32_SCR)
  tavik_msi(x86 ${TAVIK_WIN32_SCR})

  # The zip: each file in a folder named by its bitness, and the text that says where each goes,
  # with Windows' line ends for Notepad.
  set(stage ${PROJECT_BINARY_DIR}/packages/zip)
  set(TAVIK_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/Tavik-${TAVIK_PACKAGE_VERSION}-windows.zip)
  configure_file(${PROJECT_SOURCE_DIR}/shell/Tavik-windows.txt ${stage}/README.txt @ONLY
                 NEWLINE_STYLE CRLF)
  add_custom_command(
    OUTPUT ${TAVIK_WINDOWS_ZIP}
    COMMAND ${CMAKE_COMMAND} -E copy ${TAVIK_WIN32_SCR} ${stage}/32-bit/Tavik.scr
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Tavik> ${stage}/64-bit/Tavik.scr
    COMMAND ${CMAKE_COMMAND} -E rm -f ${TAVIK_WINDOWS_ZIP}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${TAVIK_WINDOWS_ZIP} --format=zip
            32-bit/Tavik.scr 64-bit/Tavik.scr README.txt
    DEPENDS ${TAVIK_WIN32_SCR} Tavik ${stage}/README.txt
    WORKING_DIRECTORY ${stage}
    VERBATIM)
  list(APPEND tavik_packages ${TAVIK_WINDOWS_ZIP})
endif()

add_custom_target(package ALL DEPENDS ${tavik_packages})
