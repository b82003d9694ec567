; What the installer and the uninstaller share: the product's names, the
; uninstall entry, the languages (Russian and English; NSIS takes the one of
; the system's interface language, English where it is neither), the texts,
; and the check for a running copy of the programs.
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT "Luntram"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; The exit code of a run that stopped because a program of the folder was
; running and the user (or /S) chose to cancel; nothing was changed.
!define EXIT_PROGRAM_RUNNING 3

Unicode true
; A 64-bit installer for 64-bit programs; it also runs where 32-bit
; programs cannot.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "LegalCopyright" ""

; The names of the programs that the folder holds, for the running check.
!macro LUNTRAM_PROGRAM_RUNNING_FUNCTION
; $R0: 1 when a program of $INSTDIR runs (Windows keeps a running program's
; file from being opened for writing), 0 otherwise.
Function ProgramRunning
  StrCpy $R0 0
  ${If} ${FileExists} "$INSTDIR\luntram.exe"
    ClearErrors
    FileOpen $R1 "$INSTDIR\luntram.exe" a
    ${If} ${Errors}
      StrCpy $R0 1
      Return
    ${EndIf}
    FileClose $R1
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\luntram-ladder.exe"
    ClearErrors
    FileOpen $R1 "$INSTDIR\luntram-ladder.exe" a
    ${If} ${Errors}
      StrCpy $R0 1
      Return
    ${EndIf}
    FileClose $R1
  ${EndIf}
FunctionEnd

; Returns once no program of $INSTDIR runs; asks the user to close them
; (retry or cancel) meanwhile. Cancel, and /S while one runs, end the run
; with EXIT_PROGRAM_RUNNING before anything is changed.
Function WaitUntilProgramsClosed
  ${Do}
    Call ProgramRunning
    ${If} $R0 == 0
      Return
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(ProgramRunningText)" /SD IDCANCEL IDRETRY retry
    SetErrorLevel ${EXIT_PROGRAM_RUNNING}
    Quit
    retry:
  ${Loop}
FunctionEnd
!macroend
