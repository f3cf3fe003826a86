; Writes the 36 bytes of its PSP from 5Ch (its two FCBs) to standard output.
        org 100h
        mov ah, 40h
        mov bx, 1
        mov cx, 36
        mov dx, 5Ch
        int 21h
        mov ax, 4C00h
        int 21h
