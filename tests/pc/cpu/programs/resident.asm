; A TSR: hooks INT 2Fh with x86 code answering AX=ED00h with AX=0EDEDh,
; chaining the rest; stays resident by 31h keeping its PSP and code. Run
; again with "/U" it asks the copy in memory (through INT 2Fh AX=ED01h) for
; its PSP and old vector, puts the vector back and frees its memory. Its
; environment it frees as it goes resident.
        org 100h
        jmp start

hook:   cmp ax, 0ED00h
        je .here
        cmp ax, 0ED01h
        je .where
        jmp far [cs:old]
.here:  mov ax, 0EDEDh
        iret
.where: mov ax, cs
        mov es, ax
        mov bx, old
        iret
old     dd 0
resident_end:

start:  mov si, 81h
.skip:  lodsb
        cmp al, ' '
        je .skip
        cmp al, '/'
        je uninstall
        mov ax, 0ED00h
        int 2Fh
        cmp ax, 0EDEDh
        je already
        mov ax, 352Fh
        int 21h
        mov [old], bx
        mov [old + 2], es
        mov dx, hook
        mov ax, 252Fh
        int 21h
        mov dx, installed
        mov ah, 09h
        int 21h
        mov es, [2Ch]           ; the environment is not needed once resident
        mov ah, 49h
        int 21h
        mov dx, (resident_end - $$ + 100h + 15) / 16
        mov ax, 3100h
        int 21h
already:
        mov dx, twice
        mov ah, 09h
        int 21h
        mov ax, 4C01h
        int 21h
uninstall:
        mov ax, 0ED01h
        int 2Fh
        cmp ax, 0ED01h          ; nobody answered
        je .absent
        push es
        lds dx, [es:bx]
        mov ax, 252Fh
        int 21h
        pop es                  ; the resident copy's PSP
        mov ah, 49h
        int 21h
        push cs
        pop ds
        mov dx, removed
        mov ah, 09h
        int 21h
        mov ax, 4C00h
        int 21h
.absent: mov dx, absent
        mov ah, 09h
        int 21h
        mov ax, 4C02h
        int 21h

installed db "Resident", 13, 10, "$"
twice     db "Already resident", 13, 10, "$"
removed   db "Removed", 13, 10, "$"
absent    db "Not resident", 13, 10, "$"
