; Divides by zero: DOS's INT 0 handler ends the program.
        org 100h
        mov dx, before
        mov ah, 09h
        int 21h
        xor bl, bl
        mov ax, 1234
        div bl
        mov dx, after
        mov ah, 09h
        int 21h
        mov ax, 4C00h
        int 21h
before  db "Dividing$"
after   db "Not reached$"
