; Hooks INT 21h with x86 code that counts calls and turns function 09h's
; first character to '*', chaining to DOS through the old vector by JMP FAR;
; then writes through the hook, puts the vector back and writes again.
        org 100h
        mov ax, 3521h
        int 21h
        mov [old], bx
        mov [old + 2], es
        mov dx, hook
        mov ax, 2521h
        int 21h
        mov dx, text
        mov ah, 09h
        int 21h
        push ds
        lds dx, [old]
        mov ax, 2521h
        int 21h
        pop ds
        mov dx, text
        mov ah, 09h
        int 21h
        mov al, [count]         ; exit code: calls the hook saw
        mov ah, 4Ch
        int 21h

hook:   inc byte [cs:count]
        cmp ah, 09h
        jne .chain
        push bx
        mov bx, dx
        mov byte [bx], '*'
        pop bx
.chain: jmp far [cs:old]

old     dd 0
count   db 0
text    db "chained", 13, 10, "$"
