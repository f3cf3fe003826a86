; Writes DOS output as fast as it can, for ever: a character (INT 21h 02h),
; a string (09h) and the same string to standard output (40h), again and again.
        org 100h
again:  mov dl, '*'
        mov ah, 02h
        int 21h
        mov dx, text
        mov ah, 09h
        int 21h
        mov dx, text
        mov cx, 6
        mov bx, 1
        mov ah, 40h
        int 21h
        jmp again

text:   db 'flood '
        db '$'
