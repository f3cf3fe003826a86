; Console output through INT 21h: function 09h, then 40h to standard output,
; then the command tail, and an exit code through 4Ch.
        org 100h
        mov dx, greeting
        mov ah, 09h
        int 21h
        mov ah, 40h
        mov bx, 1
        mov cx, second.end - second
        mov dx, second
        int 21h
        mov ah, 40h             ; the tail as typed, from PSP:81h
        mov bx, 1
        xor ch, ch
        mov cl, [80h]
        mov dx, 81h
        int 21h
        mov ax, 4C07h
        int 21h

greeting db "Hello from a real program", 13, 10, "$"
second  db "Written to handle 1", 13, 10
.end:
