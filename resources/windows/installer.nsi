; The Windows installer (makensis, from scripts/package-windows.sh).
; Installs for all users into Program Files, like OBS Studio itself.
; Defines it is given:
;   VERSION      the program's version
;   PUBLISHER    who publishes it
;   PROGRAM_DIR  the portable folder to install
;   FILES_NSH    File commands for every file of PROGRAM_DIR (generated)
;   REMOVE_NSH   Delete and RMDir commands for the same files (generated)
;   INSTALLED_KB the size of PROGRAM_DIR in KiB
;   ICON         the program's icon
;   OUTFILE      the installer to write
; /S runs the installer and the uninstaller without any window.
; A 64-bit installer for a 64-bit program: it runs where the program runs,
; and sees the 64-bit Program Files and registry as its own.
Target amd64-unicode
SetCompressor /SOLID lzma
!include MUI2.nsh
!include x64.nsh

!define NAME "Tessary"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessary"
!define PROG_ID "Tessary.SceneCollection"
!define APP_KEY "Software\Classes\Applications\tessary.exe"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${NAME}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "${NAME} ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${NAME} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\tessary.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_ICONSTOP "${NAME} needs 64-bit Windows." /SD IDOK
        Abort
    ${EndIf}
    SetRegView 64
FunctionEnd

Function un.onInit
    SetRegView 64
FunctionEnd

Section "Install"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    !include "${FILES_NSH}"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\tessary.exe"

    ; Windows' list of programs.
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tessary.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${INSTALLED_KB}

    ; "Open with Tessary" for .json files, without taking the default: the
    ; program is registered, and offered for .json through OpenWithProgids.
    WriteRegStr HKLM "Software\Classes\${PROG_ID}" "" "OBS Studio scene collection"
    WriteRegStr HKLM "Software\Classes\${PROG_ID}\DefaultIcon" "" "$INSTDIR\tessary.exe,0"
    WriteRegStr HKLM "Software\Classes\${PROG_ID}\shell\open\command" "" '"$INSTDIR\tessary.exe" "%1"'
    WriteRegStr HKLM "${APP_KEY}" "FriendlyAppName" "${NAME}"
    WriteRegStr HKLM "${APP_KEY}\SupportedTypes" ".json" ""
    WriteRegStr HKLM "${APP_KEY}\shell\open\command" "" '"$INSTDIR\tessary.exe" "%1"'
    WriteRegStr HKLM "Software\Classes\.json\OpenWithProgids" "${PROG_ID}" ""
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    ; Exactly the files the installer put there: anything the user added to
    ; the folder stays, and so does the folder then.
    !include "${REMOVE_NSH}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${NAME}.lnk"

    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "Software\Classes\${PROG_ID}"
    DeleteRegKey HKLM "${APP_KEY}"
    DeleteRegValue HKLM "Software\Classes\.json\OpenWithProgids" "${PROG_ID}"
    DeleteRegKey /ifempty HKLM "Software\Classes\.json\OpenWithProgids"
    DeleteRegKey /ifempty HKLM "Software\Classes\.json"
    System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
