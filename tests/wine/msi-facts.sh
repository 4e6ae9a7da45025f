# What the Windows Installer package of each architecture is to be (shell/Tavik.wxs), for the
# tests that read it and the test that installs it. Sourced.

msi_upgrade_code='{8DB1E071-1720-4B4B-BE44-2514E071C30A}'

# msi_facts ARCH: msi_template (the summary's platform), msi_folder (the system folder's
# property), msi_component_bits (the 64-bit component bit), msi_installed (where 64-bit Windows
# puts the file), msi_launch_conditions (the LaunchCondition table's rows).
msi_facts() {
    local later='NOT LATERTAVIK	A later version of Tavik is already installed.'
    case $1 in
    x64)
        msi_template='x64;1033'
        msi_folder=System64Folder
        msi_component_bits=256
        msi_installed='C:\windows\system32\Tavik.scr'
        msi_launch_conditions="$later
VersionNT64	This package is for 64-bit Windows. On 32-bit Windows, install Tavik-${TAVIK_VERSION%.*}-x86.msi."
        ;;
    x86)
        msi_template='Intel;1033'
        msi_folder=SystemFolder
        msi_component_bits=0
        msi_installed='C:\windows\syswow64\Tavik.scr'
        msi_launch_conditions=$later
        ;;
    *) return 1 ;;
    esac
}
