Name "Zelvora sample module"
OutFile "sample-setup.exe"
InstallDir "$PROGRAMFILES\Zelvora"
RequestExecutionLevel user
SetCompressor /SOLID lzma
Section
  SetOutPath "$INSTDIR\Books"
  File "nsisdict.dct.zvm"
  SetOutPath "$INSTDIR"
  File "readme.txt"
SectionEnd
