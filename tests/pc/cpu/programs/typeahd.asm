; Looks once for a key typed ahead (function 0Bh), at its very start, and
; tells what it found: the key (read with 08h), or that there was none.
        org 100h
        mov ah, 0Bh
        int 21h
        cmp al, 0FFh
        jne .none
        mov ah, 08h
        int 21h
        mov [key], al
        mov dx, found
        mov ah, 09h
        int 21h
        mov ax, 4C00h
        int 21h
.none:
        mov dx, none
        mov ah, 09h
        int 21h
        mov ax, 4C01h
        int 21h

found   db "typed ahead: "
key     db "?", 13, 10, "$"
none    db "nothing typed", 13, 10, "$"
