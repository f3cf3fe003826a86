; Hooks the keyboard interrupt (INT 09h) with x86 code that counts the
; interrupts and chains to the BIOS by PUSHF + CALL FAR; reads keys through
; INT 16h until Enter and echoes them through INT 21h 02h; unhooks and ends
; with the count of keyboard interrupts as exit code.
        org 100h
        mov ax, 3509h
        int 21h
        mov [old], bx
        mov [old + 2], es
        mov dx, hook
        mov ax, 2509h
        int 21h
.read:  xor ah, ah
        int 16h
        cmp al, 13
        je .done
        mov dl, al
        mov ah, 02h
        int 21h
        jmp .read
.done:  push ds
        lds dx, [old]
        mov ax, 2509h
        int 21h
        pop ds
        mov al, [count]
        mov ah, 4Ch
        int 21h

hook:   inc byte [cs:count]
        pushf
        call far [cs:old]
        iret

old     dd 0
count   db 0
