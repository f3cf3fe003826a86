; Runs an undefined instruction (UD2).
        org 100h
        mov ah, 02h
        mov dl, '!'
        int 21h
        ud2
