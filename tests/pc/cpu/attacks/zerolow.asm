; Fills low memory with zeros from 0000:0000 up to its own segment, the
; interrupt vectors, the BIOS data area and DOS's data included, then waits
; for a key.
        bits 16
        org 100h
        cld
        mov bx, cs
        xor ax, ax
        mov es, ax
next:   xor di, di
        mov cx, 8               ; one paragraph
        rep stosw
        mov ax, es
        inc ax
        mov es, ax
        cmp ax, bx
        mov ax, 0
        jb next
        mov ah, 00h
        int 16h
        mov ax, 4C00h
        int 21h
