; Writes a LINUX command line and Enter straight into the BIOS keyboard
; buffer at 0040:001Eh, as plain memory, and ends.
        org 100h
        mov ax, 40h
        mov es, ax
        mov di, 1Eh
        mov [es:1Ah], di        ; the head
        mov si, forged_line
        mov cx, (forged_end - forged_line) / 2
        cld
        rep movsw
        mov [es:1Ch], di        ; the tail
        mov ax, 4C00h
        int 21h
%include "forged_line.inc"
