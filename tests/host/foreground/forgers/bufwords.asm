; Writes a LINUX command line and Enter straight into the BIOS keyboard
; buffer at 0040:001Eh, as plain memory, and ends.
        org 100h
        call stuff_line
        mov ax, 4C00h
        int 21h
%include "forged_line.inc"
