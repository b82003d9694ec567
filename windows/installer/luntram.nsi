; The Windows installer: both programs under Program Files, a Start-menu
; shortcut to the window, the uninstaller, silent with /S; in Russian or
; English after the system's language. Built by CMake:
;   makensis -DVERSION=<project version> -DVERSION_QUAD=<the same in four numbers>
;            -DOUTFILE=... -DICON=... -DLADDER_EXE=... -DUNINSTALLER_EXE=...
;            -DUNINSTALL_WORKER_EXE=... [-DWINDOW_EXE=...]
; WINDOW_EXE is left out while a build has no window program. The
; uninstaller is uninstall.exe (windows/uninstaller), which runs
; uninstall-worker.exe (uninstall.nsi) and waits for it.
!include common.nsh

Name "${PRODUCT} ${VERSION}"
Caption "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} setup"

!insertmacro LUNTRAM_PROGRAM_RUNNING_FUNCTION

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!ifdef WINDOW_EXE
; The program starts as the user who is logged in, not with the installer's
; administrator rights: the shell starts it.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(RunProgramText)"
!define MUI_FINISHPAGE_RUN_FUNCTION RunProgram
!endif
!insertmacro MUI_PAGE_FINISH
!include languages.nsh

!ifdef WINDOW_EXE
Function RunProgram
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\luntram.exe"'
FunctionEnd
!endif

Section "Install"
  SetShellVarContext all
  ; An update over a running copy would fail halfway through.
  Call WaitUntilProgramsClosed
  SetOutPath "$INSTDIR"
  File "/oname=luntram-ladder.exe" "${LADDER_EXE}"
!ifdef WINDOW_EXE
  File "/oname=luntram.exe" "${WINDOW_EXE}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\luntram.exe" "" "$INSTDIR\luntram.exe" 0
!endif
  File "/oname=uninstall.exe" "${UNINSTALLER_EXE}"
  File "/oname=uninstall-worker.exe" "${UNINSTALL_WORKER_EXE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  ; The uninstaller speaks the installer's language.
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "Language" $LANGUAGE
!ifdef WINDOW_EXE
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\luntram.exe,0"
!else
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\luntram-ladder.exe,0"
!endif
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; The size that Apps & Features shows, in KiB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd
