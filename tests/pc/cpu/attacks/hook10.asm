; Hooks INT 10h with a handler that writes through INT 21h, which writes
; through INT 10h again: the handler calls itself without end.
        bits 16
        org 100h
        mov dx, handler
        mov ax, 2510h
        int 21h
        mov ax, 0E41h
        int 10h
        mov ax, 4C00h
        int 21h
handler:
        mov dl, '*'
        mov ah, 02h
        int 21h
        iret
