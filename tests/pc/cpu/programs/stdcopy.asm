; Copies standard input to standard output until its end, as a filter in a
; pipe does.
        org 100h
.next:
        mov ah, 3Fh
        xor bx, bx
        mov cx, 512
        mov dx, buffer
        int 21h
        jc .done
        or ax, ax
        jz .done
        mov cx, ax
        mov ah, 40h
        mov bx, 1
        mov dx, buffer
        int 21h
        jmp .next
.done:
        mov ax, 4C00h
        int 21h

buffer:
