; The uninstaller, uninstall-worker.exe in the installed folder, started by
; uninstall.exe (windows/uninstaller) from a copy in a temporary folder with
;   [/S] /WORKER /D=<installed folder>
; and waited for: 0 once everything is removed, 1 when the user declined,
; EXIT_PROGRAM_RUNNING (common.nsh) when a program of the folder runs;
; nothing is removed in the last two cases. Built by CMake:
;   makensis -DVERSION=... -DVERSION_QUAD=... -DOUTFILE=... -DICON=...
!include common.nsh

Name "${PRODUCT} ${VERSION}"
Caption "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} ${VERSION} uninstaller"
ShowInstDetails show

!insertmacro LUNTRAM_PROGRAM_RUNNING_FUNCTION

!define MUI_CUSTOMFUNCTION_GUIINIT AskBeforeRemoving
!define MUI_PAGE_HEADER_TEXT "$(RemovingText)"
!define MUI_PAGE_HEADER_SUBTEXT "$(RemovingSubText)"
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "$(RemovedText)"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "$(RemovedSubText)"
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "$(RemoveFailedText)"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT ""
!insertmacro MUI_PAGE_INSTFILES
!include languages.nsh


Function .onInit
  SetShellVarContext all
  ClearErrors
  ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "Language"
  ${IfNot} ${Errors}
    StrCpy $LANGUAGE $0
  ${EndIf}
  ; Only uninstall.exe starts it, with the folder to remove.
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/WORKER" $2
  ${If} ${Errors}
  ${OrIf} $INSTDIR == ""
    MessageBox MB_OK|MB_ICONSTOP "$(WorkerOnlyText)" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

; $INSTDIR is the installed folder (/D=). Nothing is touched while a
; program of it runs, nor when the user declines. Asked once the window
; exists, not in .onInit: the language read there holds only after it.
Function AskBeforeRemoving
  Call WaitUntilProgramsClosed
  MessageBox MB_YESNO|MB_ICONQUESTION "$(RemoveQuestionText)" IDYES remove
  SetErrorLevel 1
  Quit
  remove:
FunctionEnd

Section "Remove"
  SetShellVarContext all
  ; A silent run has no window and asks nothing; a program started since
  ; the question stops the removal as well.
  Call WaitUntilProgramsClosed
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\luntram.exe"
  Delete "$INSTDIR\luntram-ladder.exe"
  Delete "$INSTDIR\uninstall-worker.exe"
  ; uninstall.exe, which started this copy, waits for it and so still runs:
  ; its file cannot be deleted, but it can be moved out of the folder to the
  ; temporary one, and is deleted from there when Windows next starts.
  ClearErrors
  Delete "$INSTDIR\uninstall.exe"
  ${If} ${Errors}
    GetTempFileName $0
    Delete $0
    Rename "$INSTDIR\uninstall.exe" $0
    Delete /REBOOTOK $0
  ${EndIf}
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
